#pragma once

#include <cups/cups.h>

#include <string>

namespace vesk::printing {

// The CUPS calls printing makes, listed once.
#define VESK_CUPS_FUNCTIONS(X) \
  X(cupsAddOption)             \
  X(cupsCancelDestJob)         \
  X(cupsCopyDestInfo)          \
  X(cupsCreateDestJob)         \
  X(cupsEncryption)            \
  X(cupsFindDestDefault)       \
  X(cupsFinishDestDocument)    \
  X(cupsFreeDestInfo)          \
  X(cupsFreeDests)             \
  X(cupsFreeOptions)           \
  X(cupsGetDestMediaByName)    \
  X(cupsGetNamedDest)          \
  X(cupsGetOption)             \
  X(cupsLastError)             \
  X(cupsLastErrorString)       \
  X(cupsServer)                \
  X(cupsStartDestDocument)     \
  X(cupsWriteRequestData)      \
  X(httpClose)                 \
  X(httpConnect2)              \
  X(httpSetTimeout)            \
  X(ippFindAttribute)          \
  X(ippGetCollection)          \
  X(ippGetInteger)             \
  X(ippGetResolution)          \
  X(ippGetString)              \
  X(ippGetValueTag)            \
  X(ippPort)                   \
  X(pwgMediaForSize)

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
