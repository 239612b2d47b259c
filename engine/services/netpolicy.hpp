// Where the app may send a request over plain http: only to this machine's
// own loopback addresses (a local stand-in of the server). Anywhere else the
// user's name, the check value and the token would travel in the clear.
#pragma once

#include <cctype>
#include <string>

namespace eng {

// Whether a host as an address names it (a name, an IPv4 address, an IPv6
// address with or without brackets) is this machine's own.
inline bool isLoopbackHost(std::string host) {
  for (char& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (host.size() > 1 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  if (host == "localhost" || host == "::1") return true;
  // 127.0.0.0/8 as four decimal parts of up to three digits, nothing more.
  int parts = 0;
  size_t i = 0;
  for (;;) {
    size_t start = i;
    unsigned value = 0;
    while (i < host.size() && i - start < 3 && std::isdigit(static_cast<unsigned char>(host[i])))
      value = value * 10 + static_cast<unsigned>(host[i++] - '0');
    if (i == start || value > 255 || (parts == 0 && value != 127)) return false;
    if (++parts == 4) return i == host.size();
    if (i == host.size() || host[i] != '.') return false;
    ++i;
  }
}

// Whether url begins with prefix, a lower-case scheme ("http:", "https://"),
// in any case.
inline bool startsWithScheme(const std::string& url, const std::string& prefix) {
  if (url.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
  return true;
}

// Whether url is of a scheme the HTTP service sends: http or https.
inline bool httpScheme(const std::string& url) { return startsWithScheme(url, "http:") || startsWithScheme(url, "https:"); }

// Whether url is plain http to a host that is not this machine's own.
inline bool plainHttpElsewhere(const std::string& url) {
  const std::string scheme = "http:";
  if (!startsWithScheme(url, scheme)) return false;
  // The authority: after "//", up to the path, query or fragment, without
  // any user part; a port after the host (or after an IPv6 address's "]").
  size_t from = url.compare(scheme.size(), 2, "//") == 0 ? scheme.size() + 2 : scheme.size();
  size_t end = url.find_first_of("/?#\\", from);
  std::string authority = url.substr(from, end == std::string::npos ? std::string::npos : end - from);
  if (size_t at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
  std::string host = authority;
  if (!host.empty() && host.front() == '[') {
    size_t close = host.find(']');
    host = close == std::string::npos ? host : host.substr(0, close + 1);
  } else if (size_t colon = host.find(':'); colon != std::string::npos) {
    host.erase(colon);
  }
  return !isLoopbackHost(host);
}

}  // namespace eng
