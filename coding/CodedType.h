// The DIAG-CODED-TYPE of a data object as the value cell reads it: one read of the element's
// attributes and children per match, kept as kinds. The texts point into the element, which the
// engine owns and keeps for the service's life, so a CodedType lives no longer than one match.
#ifndef MCD_CODING_CODEDTYPE_H
#define MCD_CODING_CODEDTYPE_H

#include <cstdint>
#include <string>

#include <tinyxml.h>

// Length kinds of DIAG-CODED-TYPE by its xsi:type text.
enum class CodedLengthKind { Other, LeadingLength, ParamLength, MinMaxLength, StandardLength };

// Base data types of DIAG-CODED-TYPE by their BASE-DATA-TYPE text.
enum class CodedBaseType { Other, Int32, UInt32, Float32, Float64, AsciiString, Utf8String, Unicode2String, ByteField };

// BASE-TYPE-ENCODING: "NONE" or none, the two BCD forms, and every other text.
enum class CodedEncoding { None, BcdPacked, BcdUnpacked, Other };

// TERMINATION: only "ZERO" and "HEX-FF" end a value early.
enum class CodedTermination { None, Zero, HexFF };

struct CodedType {
    CodedLengthKind lengthKind = CodedLengthKind::Other;
    CodedBaseType baseType = CodedBaseType::Other;
    CodedEncoding encoding = CodedEncoding::None;
    CodedTermination termination = CodedTermination::None;
    bool highLow = true;             // "IS-HIGHLOW-BYTE-ORDER" unless it reads "false"
    bool condensed = false;          // "CONDENSED" when it reads "true"
    const char* bitMask = "";        // text of "BIT-MASK"
    const char* lengthKeyRef = "";   // "ID-REF" of "LENGTH-KEY-REF"
    std::int64_t leadingBits = -1;   // "BIT-LENGTH" of a leading length; -1 when none or not a count
    const char* baseDataType = "";   // "BASE-DATA-TYPE" as written
};

// Reads DIAG-CODED-TYPE below the data object element; a null element or a missing
// DIAG-CODED-TYPE gives every text empty and every kind Other or None.
CodedType ReadCodedType(const TiXmlElement* dataObject);

CodedBaseType BaseTypeOf(const char* text);

#endif
