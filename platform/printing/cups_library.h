#pragma once

#include <cups/cups.h>

#include <string>

namespace vesk::printing {

// The CUPS calls printing makes, listed once.
#define VESK_CUPS_FUNCTIONS(X) \
  X(cupsCancelDestJob)         \
  X(cupsCopyDestInfo)          \
  X(cupsCreateDestJob)         \
  X(cupsFindDestDefault)       \
  X(cupsFinishDestDocument)    \
  X(cupsFreeDestInfo)          \
  X(cupsFreeDests)             \
  X(cupsGetDestMediaDefault)   \
  X(cupsGetNamedDest)          \
  X(cupsGetOption)             \
  X(cupsLastError)             \
  X(cupsLastErrorString)       \
  X(cupsStartDestDocument)     \
  X(cupsWriteRequestData)      \
  X(ippGetResolution)          \
  X(ippGetValueTag)

// libcups, opened the first time a program prints rather than when it starts: the library and
// what it pulls in (TLS, Kerberos, service discovery) add about 10 ms to every program's start,
// and most programs never print. Each member is the CUPS function of the same name.
struct CupsLibrary {
#define VESK_CUPS_MEMBER(name) decltype(&::name) name = nullptr;
  VESK_CUPS_FUNCTIONS(VESK_CUPS_MEMBER)
#undef VESK_CUPS_MEMBER
};

// The library, opened on the first call (from any thread); null when it cannot be opened, with
// the reason in `error`.
const CupsLibrary* cups_library(std::string& error);

}  // namespace vesk::printing
