#pragma once

// The library is written against the Windows API. On other systems posix/ stands in for the calls
// that it makes.

#ifdef _WIN32

// The other headers depend on these two, in this order.
#include <winsock2.h>

#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <shlobj.h>
#include <shlwapi.h>
#include <sys/stat.h>
#include <wincrypt.h>

// ResourceLoader and OpenSSL use these names for things of their own.
#undef LoadString
#undef X509_NAME
#undef X509_EXTENSIONS
#undef PKCS7_SIGNER_INFO
#undef OCSP_REQUEST
#undef OCSP_RESPONSE

#else

#include "platform/posix/Api.h"

#endif
