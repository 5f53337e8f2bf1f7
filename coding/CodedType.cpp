/*
 * Turns a data object's DIAG-CODED-TYPE element into a CodedType of enums, flags and borrowed
 * texts, so that later code tests kinds instead of comparing strings. ReadCodedType walks the
 * attributes once, sends the recognised ones through exact-match helpers, and then reads the child
 * elements. The base type and the leading bit length are derived last because they rest on what
 * the attribute pass found. Whatever is absent keeps the struct's default.
 */
#include "coding/CodedType.h"

#include <cstring>

namespace {

// Attribute gives null for an absent name; the empty literal keeps the text fields of CodedType
// usable without a null test.
const char* AttributeOrEmpty(const TiXmlElement* element, const char* name)
{
    const char* value = element->Attribute(name);
    return value ? value : "";
}

// Takes null so that a FirstChildElement result can be passed straight in. GetText also gives
// null, when the first child is not text.
const char* TextOrEmpty(const TiXmlElement* element)
{
    if (!element)
        return "";
    const char* text = element->GetText();
    return text ? text : "";
}

bool Is(const char* text, const char* word) { return std::strcmp(text, word) == 0; }

CodedLengthKind LengthKindOf(const char* text)
{
    if (Is(text, "STANDARD-LENGTH-TYPE"))
        return CodedLengthKind::StandardLength;
    if (Is(text, "MIN-MAX-LENGTH-TYPE"))
        return CodedLengthKind::MinMaxLength;
    if (Is(text, "PARAM-LENGTH-INFO-TYPE"))
        return CodedLengthKind::ParamLength;
    if (Is(text, "LEADING-LENGTH-INFO-TYPE"))
        return CodedLengthKind::LeadingLength;
    return CodedLengthKind::Other;
}

CodedEncoding EncodingOf(const char* text)
{
    if (*text == '\0' || Is(text, "NONE"))
        return CodedEncoding::None;
    if (Is(text, "BCD-P"))
        return CodedEncoding::BcdPacked;
    if (Is(text, "BCD-UP"))
        return CodedEncoding::BcdUnpacked;
    return CodedEncoding::Other;
}

CodedTermination TerminationOf(const char* text)
{
    if (Is(text, "ZERO"))
        return CodedTermination::Zero;
    if (Is(text, "HEX-FF"))
        return CodedTermination::HexFF;
    return CodedTermination::None;
}

// A decimal count of digits only, at most 9 of them; -1 otherwise.
std::int64_t SmallCount(const char* text)
{
    const std::size_t n = std::strlen(text);
    // Nine digits give at most 999999999, so the sum below cannot overflow. Leading zeros count
    // too: ten characters such as 0000000008 give -1.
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

CodedBaseType BaseTypeOf(const char* text)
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
        if (Is(text, entry.text))
            return entry.type;
    return CodedBaseType::Other;
}

CodedType ReadCodedType(const TiXmlElement* dataObject)
{
    CodedType type;
    const TiXmlElement* coded = dataObject ? dataObject->FirstChildElement("DIAG-CODED-TYPE") : nullptr;
    if (!coded)
        return type;
    // One pass over the attributes; names compare exactly.
    for (const TiXmlAttribute* a = coded->FirstAttribute(); a; a = a->Next()) {
        const char* name = a->Name();
        const char* value = a->Value();
        // highLow falls only on the exact text false and condensed rises only on the exact text
        // true, so FALSE and TRUE leave both at their defaults.
        if (Is(name, "xsi:type"))
            type.lengthKind = LengthKindOf(value);
        else if (Is(name, "BASE-DATA-TYPE"))
            type.baseDataType = value;
        else if (Is(name, "BASE-TYPE-ENCODING"))
            type.encoding = EncodingOf(value);
        else if (Is(name, "TERMINATION"))
            type.termination = TerminationOf(value);
        else if (Is(name, "IS-HIGHLOW-BYTE-ORDER"))
            type.highLow = !Is(value, "false");
        else if (Is(name, "CONDENSED"))
            type.condensed = Is(value, "true");
    }
    type.baseType = BaseTypeOf(type.baseDataType);
    type.bitMask = TextOrEmpty(coded->FirstChildElement("BIT-MASK"));
    if (const TiXmlElement* key = coded->FirstChildElement("LENGTH-KEY-REF"))
        type.lengthKeyRef = AttributeOrEmpty(key, "ID-REF");
    // lengthKind must be known by now. Other length kinds keep -1 even when a BIT-LENGTH child
    // exists.
    if (type.lengthKind == CodedLengthKind::LeadingLength)
        type.leadingBits = SmallCount(TextOrEmpty(coded->FirstChildElement("BIT-LENGTH")));
    return type;
}
