// The ODX element path reads of the request side, with the meaning of system/XmlPathReader.h
// (first child element of each name along a "|" path, texts, attributes, flags) but without
// building a pattern per call: conversion and encoding read a dozen items of every value.
#ifndef MCD_CODING_CONVERTXML_H
#define MCD_CODING_CONVERTXML_H

#include <string>

#include <tinyxml.h>

// As GetXmlPathElement.
const TiXmlElement* XmlChild(const TiXmlElement* node, const char* path);
// As GetXmlPathText; an empty or null attribute asks for the element's text.
std::string XmlText(const TiXmlElement* node, const char* path, const char* attribute = "", bool convert = false);
// As GetXmlAttributeText.
std::string XmlAttribute(const TiXmlElement* node, const char* name);
// As GetXmlBoolAttribute.
bool XmlBool(const TiXmlElement* node, const char* name, bool defaultValue);

#endif
