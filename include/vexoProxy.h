/* vexoProxy: relays a firmware's licensing messages to a Permit Server.
 *
 * These rules hold for every call.
 *
 * File name  The DLL finds its folder by its name. Unless that is vexoProxy.dll, calls fail.
 * Failures   Nothing is thrown. A call that fails returns a status, and the log says why. When
 *            there is no log, see "No log, and every call gives 2" in docs/configuration.md.
 * Ownership  A handle is the caller's from the call that makes it to the call that destroys it.
 *            The library keeps no other pointer that it is given.
 * Threads    Calls run on the caller's thread, and any number may run at once. Relays may share
 *            handles, and vexoGetAttribute may read one during a relay. Do not change or destroy
 *            a handle that another call is using, nor unload the library during a call.
 * Pointers   A null pointer gives STATUS_INVALID_PARAM, unless the call says otherwise.
 * Records    Records are packed and little-endian. Texts are UTF-8 and end in a NUL.
 * Exit       A call that comes after the library's teardown, such as from a static destructor of
 *            the library that loaded it, touches nothing: it gives STATUS_ERROR,
 *            ATTRIBUTE_ERROR or the version.
 *            Windows: the process may exit during a relay. Once it is taking its DLLs down,
 *            vexoMessage and vexoCaidProtect give STATUS_ERROR even before the teardown.
 *            Linux: every call works until the teardown, but no relay may run on another thread
 *            while the process exits.
 *
 * The status names share their prefix with <ntstatus.h>, so include only one of the two in a file.
 */
#ifndef VEXO_PROXY_H
#define VEXO_PROXY_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef uint32_t vexoStatus;
enum {
  STATUS_OK = 0,
  /* The configuration key is not a known one. */
  STATUS_UNKNOWN_PARAM = 1,
  /* Any failure without a status of its own, such as a malformed vexoProxy.conf, an "https://"
   * server without a CA file, an unusable Rpvk or identifier, a message that is too long, or an
   * answer whose envelope is malformed or holds an error status. */
  STATUS_ERROR = 2,
  /* A null pointer, a message longer than its buffer, or a handle that is not the library's. */
  STATUS_INVALID_PARAM = 3,
  /* Rpvk or KovName is not configured. */
  STATUS_MISSING_CONFIG = 4,
  /* The server is busy; try again later. */
  STATUS_SERVER_BUSY = 7,
  /* No envelope came back: the server could not be reached or trusted, or it sent an HTTP error, a
   * SOAP fault other than "busy", a page that is not SOAP, or an empty result. */
  STATUS_NETWORK_ERROR = 8,
  /* The server could not finish recording an installed permit; send the message again later. */
  STATUS_PENDING_TRANSACTION = 9,
  /* The server has revoked the firmware's group, its private key, or its signature. */
  STATUS_GROUP_REVOKED = 10,
  STATUS_PRIVATE_KEY_REVOKED = 11,
  STATUS_SIG_REVOKED = 12,
  /* The server does not accept the identifier. */
  STATUS_CAID_VERIFICATION_FAILED = 13,
  /* The server has answered, but the reply is longer than bufferSize and is lost. */
  STATUS_BUFFER_TOO_SMALL = 14,
  /* The message's header or command is not one of the platform's, or the platform is unknown. */
  STATUS_INVALID_MESSAGE = 17,
  /* Library and server do not speak the same version of the secure channel. */
  STATUS_INVALID_SCP_VERSION = 19
};

/* The firmware's generation. */
typedef int32_t vexoPlatform;
enum {
  PLATFORM_MBF = 0,
  PLATFORM_TVC = 1,
  PLATFORM_DRV = 2,
  PLATFORM_WLX = 3,
  PLATFORM_4 = 4,
  PLATFORM_KX9 = 5,
  PLATFORM_6 = 6
};

typedef uint32_t vexoAttribute;
enum { LICENSE_COUNTER_0 = 0, LICENSE_COUNTER_1 = 1, LICENSE_COUNTER_2 = 2, LICENSE_COUNTER_3 = 3 };

/* What vexoGetAttribute returns in place of a counter. */
enum {
  /* No answer has brought counters, or an application record of 1 to 15 bytes has cleared them.
   * An empty record, like none at all, leaves them as they were. */
  LICENSE_COUNTERS_ARE_NOT_AVAILABLE = -1,
  /* A null handle, or an unknown attribute of a handle that has counters. */
  ATTRIBUTE_INVALID_PARAM = -2,
  /* As STATUS_ERROR. */
  ATTRIBUTE_ERROR = -3
};

typedef struct vexoConfig vexoConfig;
typedef struct ProtectedCaid ProtectedCaid;

#pragma pack(push, 1)

typedef struct vexoVersion {
  uint16_t format; /* always 3 */
  char text[128];
} vexoVersion;

/* The client's identifier. Type 2 has 20 bytes. Types 0 and 1 have 20 bytes that do not begin with
 * FF FF FF FF, or that marker and then 16 bytes, with size 16. */
typedef struct vexoCaid {
  uint32_t type;
  uint16_t size;
  uint8_t data[20];
} vexoCaid;

/* Allocate offsetof(vexoMessageBuffer, data) + bufferSize bytes. */
typedef struct vexoMessageBuffer {
  uint16_t length;     /* in: of the client message; out: of the reply */
  uint16_t bufferSize; /* the room in data */
  uint8_t data[1];
} vexoMessageBuffer;

/* Allocate offsetof(vexoPayload, data) + size bytes. */
typedef struct vexoPayload {
  uint16_t size;
  uint8_t data[1];
} vexoPayload;

#pragma pack(pop)

/* C99 has no static_assert. */
#define VEXO_ASSERT(name, condition) typedef char vexoAssert##name[(condition) ? 1 : -1]
VEXO_ASSERT(Version, sizeof(vexoVersion) == 130 && offsetof(vexoVersion, text) == 2);
VEXO_ASSERT(Caid, sizeof(vexoCaid) == 26 && offsetof(vexoCaid, data) == 6);
VEXO_ASSERT(MessageBuffer, offsetof(vexoMessageBuffer, data) == 4);
VEXO_ASSERT(Payload, offsetof(vexoPayload, data) == 2);
#undef VEXO_ASSERT

/* Never fails. */
vexoVersion vexoGetProxyVersion(void);

/* Sets one key; docs/configuration.md lists them. When *config is null, a successful call stores a
 * new handle there. Keys that are not set come from vexoProxy.conf beside the library. To use
 * another file, set ConfigFilePath before any other key. */
vexoStatus vexoConfigPrepare(vexoConfig** config, const char* key, const char* value);

/* A handle that is unknown or already destroyed gives STATUS_ERROR. */
vexoStatus vexoConfigDestroy(vexoConfig* config);

/* Relays one client message and replaces it with the firmware's reply.
 * Blocks for up to ConnectionAttempts tries, with five seconds' pause after each failed one.
 * On failure the buffer is unchanged.
 * A message may have 8,099 bytes, or 8,103 with a 16-byte identifier. A payload that is sent takes
 * its size and 8 bytes off that.
 * `payload` and `config` may be null; without `config`, vexoProxy.conf is used.
 * Both handles are trusted: they must be live ones of this library. */
vexoStatus vexoMessage(vexoPlatform platform, ProtectedCaid* caid, vexoMessageBuffer* message,
                       const vexoPayload* payload, vexoConfig* config);

/* Stores a handle that keeps the identifier encrypted in memory; wipe your own copy afterwards.
 * A wrong type or size shows only in vexoMessage. The last eight hex digits of the first
 * `size` bytes of data are written to the log. */
vexoStatus vexoCaidProtect(const vexoCaid* caid, ProtectedCaid** protectedCaid);

/* The handle is trusted: it must be a live one of this library. */
vexoStatus vexoCaidDestroy(ProtectedCaid* protectedCaid);

/* The 32 bits of a licence counter, which the server sends when a permit has been installed, or one
 * of the negative results above. */
int32_t vexoGetAttribute(ProtectedCaid* protectedCaid, vexoAttribute attribute);

#ifdef __cplusplus
}
#endif

#endif
