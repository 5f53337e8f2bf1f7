// The coding description of a database parameter: a short text, for the client, on how the
// parameter is coded in the ODX data, read from the XML element of the parameter's data object
// (which the engine owns). Nothing in the system reads the text.
#ifndef MCD_DATABASE_CODINGDESCRIPTION_H
#define MCD_DATABASE_CODINGDESCRIPTION_H

#include <cstddef>
#include <cstdint>
#include <string>

#include <tinyxml.h>

// The capacity of the caller's buffer for a coding description, that of every text buffer of
// the interface (124 characters and the NUL); a longer text is cut to fit.
constexpr std::size_t kCodingDescriptionCapacity = 125;

// The description for a parameter of that data type over its data object's element (which
// may be null): field positions (29), the termination value (30), multiplexer positions (16),
// base types and linear coefficients (3 to 14); the empty text for every other type.
std::string MakeCodingDescription(std::uint32_t dataType, const TiXmlElement* dataObject);

// MakeCodingDescription written into a caller's buffer of kCodingDescriptionCapacity bytes.
void WriteCodingDescription(char* target, std::uint32_t dataType, const TiXmlElement* dataObject);

#endif
