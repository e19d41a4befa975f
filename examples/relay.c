/* A small host: relays one message and prints the reply and the licence counters.
 *
 *   relay SERVER PORT KEY_FILE CA_FILE
 *
 * A relative CA_FILE is looked for beside the library.
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <vexoProxy.h>

enum { kHeaderSize = 72, kCommandOffset = 28, kBufferSize = 4096 };

static int failed(const char* call, vexoStatus status) {
  if (status != STATUS_OK) fprintf(stderr, "%s failed with status %u\n", call, (unsigned)status);
  return status != STATUS_OK;
}

static int readText(const char* path, char* text, size_t room) {
  FILE* file = fopen(path, "r");
  if (!file) return 0;
  text[fread(text, 1, room - 1, file)] = '\0';
  fclose(file);
  return 1;
}

/* A real host gets this from the firmware. */
static vexoMessageBuffer* newMessage(void) {
  const uint32_t permitInstalled = 0x102;
  const uint8_t head[] = {0x80, 0, kHeaderSize, 0};
  vexoMessageBuffer* message = calloc(1, offsetof(vexoMessageBuffer, data) + kBufferSize);
  if (!message) return NULL;

  uint8_t* data = message->data;
  memcpy(data, head, sizeof head);
  memcpy(data + kCommandOffset, &permitInstalled, sizeof permitInstalled);
  message->length = kHeaderSize;
  message->bufferSize = kBufferSize;
  return message;
}

static void printOutcome(const vexoMessageBuffer* reply, ProtectedCaid* caid) {
  printf("reply: %.*s\ncounters:", reply->length, (const char*)reply->data);
  for (vexoAttribute counter = LICENSE_COUNTER_0; counter <= LICENSE_COUNTER_3; ++counter) {
    printf(" %d", (int)vexoGetAttribute(caid, counter));
  }
  printf("\n");
}

int main(int argc, char** argv) {
  static char key[8192];
  if (argc != 5 || !readText(argv[3], key, sizeof key)) {
    fprintf(stderr, "usage: relay SERVER PORT KEY_FILE CA_FILE\n");
    return EXIT_FAILURE;
  }
  const vexoVersion version = vexoGetProxyVersion();
  printf("vexoProxy %s\n", version.text);

  const vexoCaid identifier = {2, 20, "example identifier"};
  vexoConfig* config = NULL;
  ProtectedCaid* caid = NULL;
  vexoMessageBuffer* message = newMessage();

  const int failure =
      !message || failed("KovName", vexoConfigPrepare(&config, "KovName", argv[1])) ||
      failed("KovPortNum", vexoConfigPrepare(&config, "KovPortNum", argv[2])) ||
      failed("Rpvk", vexoConfigPrepare(&config, "Rpvk", key)) ||
      failed("CaCertFilePath", vexoConfigPrepare(&config, "CaCertFilePath", argv[4])) ||
      failed("vexoCaidProtect", vexoCaidProtect(&identifier, &caid)) ||
      failed("vexoMessage", vexoMessage(PLATFORM_WLX, caid, message, NULL, config));
  if (!failure) printOutcome(message, caid);

  free(message);
  if (caid) vexoCaidDestroy(caid);
  if (config) vexoConfigDestroy(config);
  return failure ? EXIT_FAILURE : EXIT_SUCCESS;
}
