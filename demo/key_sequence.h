#pragma once

#include <cstddef>

// How a terminal sends one key press: a single byte, a UTF-8 character, or an escape sequence
// (ESC [ ... final, ESC O x, or ESC and one more key for Alt). Given the bytes read so far, the
// number of further bytes the key press still needs: 0 when it is complete, 1 when at least
// one more is needed and how many cannot be known yet.
std::size_t key_sequence_missing(const unsigned char* bytes, std::size_t count);
