// The DIAG-CODED-TYPE of a data object as the value cell reads it: one read of the element's
// attributes and children per match. The texts are copies; the element stays the engine's.
#ifndef MCD_CODING_CODEDTYPE_H
#define MCD_CODING_CODEDTYPE_H

#include <string>

#include <tinyxml.h>

// Length kinds of DIAG-CODED-TYPE by its xsi:type text.
enum class CodedLengthKind { Other, LeadingLength, ParamLength, MinMaxLength, StandardLength };

// Base data types of DIAG-CODED-TYPE by their BASE-DATA-TYPE text.
enum class CodedBaseType { Other, Int32, UInt32, Float32, Float64, AsciiString, Utf8String, Unicode2String, ByteField };

// Encodings that change the decoding; every other text decodes as its base type's default.
enum class CodedEncoding { None, BcdPacked, BcdUnpacked, Other };

struct CodedType {
    std::string xsiType;       // "xsi:type", "" when absent
    std::string encoding;      // "BASE-TYPE-ENCODING"
    std::string baseDataType;  // "BASE-DATA-TYPE"
    std::string termination;   // "TERMINATION"
    std::string bitMask;       // text of "BIT-MASK"
    std::string lengthKeyRef;  // "ID-REF" of "LENGTH-KEY-REF"
    bool highLow = true;       // "IS-HIGHLOW-BYTE-ORDER" unless it reads "false"
    bool condensed = false;    // "CONDENSED" when it reads "true"
    std::int64_t leadingBits = -1;  // "BIT-LENGTH" of a leading length, -1 when none or not a number

    CodedLengthKind lengthKind = CodedLengthKind::Other;
    CodedBaseType baseType = CodedBaseType::Other;
    CodedEncoding encodingKind = CodedEncoding::None;
};

// Reads DIAG-CODED-TYPE below the data object element; a null element or a missing
// DIAG-CODED-TYPE gives every text empty, kinds Other.
CodedType ReadCodedType(const TiXmlElement* dataObject);

CodedBaseType BaseTypeOf(const std::string& text);

#endif
