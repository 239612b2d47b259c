// The lower-case hexadecimal MD5 of a byte string (the server's check value
// and stored password form). Header-only, so the stand-in server shares it.
#pragma once

#include <openssl/evp.h>

#include <array>
#include <string>

namespace app {

inline std::string md5Hex(const std::string& bytes) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> md{};
  unsigned int len = 0;
  EVP_Digest(bytes.data(), bytes.size(), md.data(), &len, EVP_md5(), nullptr);
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < len; ++i) {
    out += digits[md[i] >> 4];
    out += digits[md[i] & 15];
  }
  return out;
}

}  // namespace app
