#include "coding/CodedType.h"

#include <cstring>


namespace {

const char* AttributeOrEmpty(const TiXmlElement* element, const char* name)
{
    const char* value = element->Attribute(name);
    return value ? value : "";
}

const char* TextOrEmpty(const TiXmlElement* element)
{
    if (!element)
        return "";
    const char* text = element->GetText();
    return text ? text : "";
}

CodedLengthKind LengthKindOf(const std::string& text)
{
    if (text == "STANDARD-LENGTH-TYPE")
        return CodedLengthKind::StandardLength;
    if (text == "MIN-MAX-LENGTH-TYPE")
        return CodedLengthKind::MinMaxLength;
    if (text == "PARAM-LENGTH-INFO-TYPE")
        return CodedLengthKind::ParamLength;
    if (text == "LEADING-LENGTH-INFO-TYPE")
        return CodedLengthKind::LeadingLength;
    return CodedLengthKind::Other;
}

CodedEncoding EncodingOf(const std::string& text)
{
    if (text.empty() || text == "NONE")
        return CodedEncoding::None;
    if (text == "BCD-P")
        return CodedEncoding::BcdPacked;
    if (text == "BCD-UP")
        return CodedEncoding::BcdUnpacked;
    return CodedEncoding::Other;
}

// A decimal count of digits only, at most 9 of them; -1 otherwise.
std::int64_t SmallCount(const char* text)
{
    std::size_t n = std::strlen(text);
    if (n == 0 || n > 9)
        return -1;
    std::int64_t value = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

}  // namespace

CodedBaseType BaseTypeOf(const std::string& text)
{
    static const struct {
        const char* text;
        CodedBaseType type;
    } kTypes[] = {
        {"A_UINT32", CodedBaseType::UInt32},
        {"A_INT32", CodedBaseType::Int32},
        {"A_FLOAT32", CodedBaseType::Float32},
        {"A_FLOAT64", CodedBaseType::Float64},
        {"A_ASCIISTRING", CodedBaseType::AsciiString},
        {"A_UTF8STRING", CodedBaseType::Utf8String},
        {"A_UNICODE2STRING", CodedBaseType::Unicode2String},
        {"A_BYTEFIELD", CodedBaseType::ByteField},
    };
    for (const auto& entry : kTypes)
        if (text == entry.text)
            return entry.type;
    return CodedBaseType::Other;
}

CodedType ReadCodedType(const TiXmlElement* dataObject)
{
    CodedType type;
    const TiXmlElement* coded = dataObject ? dataObject->FirstChildElement("DIAG-CODED-TYPE") : nullptr;
    if (!coded)
        return type;
    type.xsiType = AttributeOrEmpty(coded, "xsi:type");
    type.encoding = AttributeOrEmpty(coded, "BASE-TYPE-ENCODING");
    type.baseDataType = AttributeOrEmpty(coded, "BASE-DATA-TYPE");
    type.termination = AttributeOrEmpty(coded, "TERMINATION");
    type.highLow = std::strcmp(AttributeOrEmpty(coded, "IS-HIGHLOW-BYTE-ORDER"), "false") != 0;
    type.condensed = std::strcmp(AttributeOrEmpty(coded, "CONDENSED"), "true") == 0;
    type.bitMask = TextOrEmpty(coded->FirstChildElement("BIT-MASK"));
    if (const TiXmlElement* key = coded->FirstChildElement("LENGTH-KEY-REF"))
        type.lengthKeyRef = AttributeOrEmpty(key, "ID-REF");
    type.lengthKind = LengthKindOf(type.xsiType);
    if (type.lengthKind == CodedLengthKind::LeadingLength)
        type.leadingBits = SmallCount(TextOrEmpty(coded->FirstChildElement("BIT-LENGTH")));
    type.baseType = BaseTypeOf(type.baseDataType);
    type.encodingKind = EncodingOf(type.encoding);
    return type;
}
