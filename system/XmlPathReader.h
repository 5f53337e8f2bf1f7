// Read-only access to the XML element nodes that the engine hands out for ODX data objects:
// nested elements along an ODX element path ("COMPU-SCALES|COMPU-SCALE"), their texts and
// attributes. The nodes belong to the engine; nothing here changes, keeps or frees them.
#ifndef MCD_SYSTEM_XMLPATHREADER_H
#define MCD_SYSTEM_XMLPATHREADER_H

#include <string>

#include <tinyxml.h>

// The element at the end of the path below node: at every name of the path, split at "|",
// the first child element of exactly that name. An empty path gives node itself; a null node
// or a missing element gives null. An empty name matches nothing, except after the last "|",
// where the split drops it.
const TiXmlElement* GetXmlPathElement(const TiXmlElement* node, const std::string& path);
const TiXmlElement* GetXmlPathElement(const TiXmlElement* node, const char* path);

// Of the element at the end of the path: the value of the named attribute, or, when the
// attribute name is empty, the element's text (its first child node when that is text).
// Absence gives "". With convert set the value goes from UTF-8 into the ANSI code page.
std::string GetXmlPathText(const TiXmlElement* node, const std::string& path,
                           const std::string& attribute, bool convert);
std::string GetXmlPathText(const TiXmlElement* node, const char* path, const char* attribute = "",
                           bool convert = false);

// The node's own attribute of that name, unconverted, or "".
std::string GetXmlAttributeText(const TiXmlElement* node, const std::string& name);
std::string GetXmlAttributeText(const TiXmlElement* node, const char* name);

// The forms with texts as const char* (null as the empty text) read the same without making a
// string of the path.

// The node's attribute read as "true" or "false" exactly; anything else gives defaultValue.
bool GetXmlBoolAttribute(const TiXmlElement* node, const std::string& name, bool defaultValue);
bool GetXmlBoolAttribute(const TiXmlElement* node, const char* name, bool defaultValue);

#endif
