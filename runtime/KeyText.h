// The key text that ties the value records of one request or response together in the data
// mediator: a random identifier, fresh for every request and response.
#ifndef MCD_RUNTIME_KEYTEXT_H
#define MCD_RUNTIME_KEYTEXT_H

#include <string>

// 16 bytes from the operating system's random source with the version (4) and variant bits of
// a random RFC 4122 identifier, as 36 lower-case characters "xxxxxxxx-xxxx-4xxx-Nxxx-xxxxxxxxxxxx".
// Raises what the random source raises when it fails.
std::string NewUuidText();

#endif
