/*
 * Turns ODX data objects into type codes, fixed bit lengths and value texts. Small parsing helpers
 * feed free functions that read coded, physical and compu method parts straight from the nodes,
 * while DataScope resolves references through one layer and the id table. Lengths are summed by
 * mutual recursion from parameter to data object to structure and back, bounded by a depth count
 * and cached in the scope under element and depth. A physical constant first becomes a coded text
 * by the inverted compu method, which can then be written as hex or decimal. A length of -1 means
 * not fixed, and an empty value text means no value.
 */
#include "engine/DataObject.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "engine/EngineLog.h"
#include "engine/EngineText.h"
#include "engine/OdxDatabase.h"
#include "engine/OdxXml.h"

namespace engine {

namespace {

// Nesting of structures and fields followed when summing fixed lengths; deeper data (or a
// cycle of references) counts as not fixed.
constexpr int kMaxDataDepth = 32;

// Names are texts so that a look-up compares lengths first.
struct NamedCode {
    std::string name;
    std::uint32_t code;
};

// Searched from the front by both BaseDataTypeCode overloads; a name that is not listed here
// becomes kDataNone.
const NamedCode kBaseDataTypes[] = {
    {"A_UINT32", kDataUint32},
    {"A_INT32", kDataInt32},
    {"A_ASCIISTRING", kDataAsciiString},
    {"A_BYTEFIELD", kDataByteField},
    {"A_FLOAT32", kDataFloat32},
    {"A_FLOAT64", kDataFloat64},
    {"A_UNICODE2STRING", kDataUnicode2String},
    {"A_UTF8STRING", kDataUtf8String},
};

struct NamedKind {
    std::string name;
    LayerItemKind kind;
};

// Decides what counts as a data object: an element whose tag is missing here, such as TABLE, is
// refused by DataObjectKindOf and so has neither a data type nor a length.
const NamedKind kDataObjectKinds[] = {
    {"DATA-OBJECT-PROP", LayerItemKind::DataObjectProp},
    {"DTC-DOP", LayerItemKind::DtcDop},
    {"STRUCTURE", LayerItemKind::Structure},
    {"STATIC-FIELD", LayerItemKind::StaticField},
    {"DYNAMIC-LENGTH-FIELD", LayerItemKind::DynamicLengthField},
    {"DYNAMIC-ENDMARKER-FIELD", LayerItemKind::DynamicEndmarkerField},
    {"END-OF-PDU-FIELD", LayerItemKind::EndOfPduField},
    {"MUX", LayerItemKind::Mux},
    {"ENV-DATA-DESC", LayerItemKind::EnvDataDesc},
    {"ENV-DATA", LayerItemKind::EnvData},
};


// Strips blanks at both ends and keeps the inner ones; a text of blanks alone becomes empty, which
// the number parsers then refuse.
std::string Trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return std::string();
    // Some character is known to be no blank here, so this search finds one too and the length
    // below is at least 1.
    const std::size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A decimal integer with whitespace before it and blanks after it (any whitespace after it
// when `spaceAfter`: the text as flattening would trim it).
bool ParseInt64(const char* text, std::int64_t& value, bool spaceAfter)
{
    while (IsSpace(*text))
        ++text;
    if (*text == '\0')
        return false;
    // strtoll reports overflow only through errno and does not reset it on success, so an old
    // error would otherwise refuse a good number.
    errno = 0;
    char* end = nullptr;
    const long long parsed = std::strtoll(text, &end, 10);
    // No digit was consumed, as with "abc" or a lone sign; strtoll would answer 0 for these.
    if (end == text)
        return false;
    while (spaceAfter ? IsSpace(*end) : IsBlank(*end))
        ++end;
    // Refuses a number beyond 64 bits and text behind the number: with "12 34" the parser stops at
    // the 3 and fails instead of answering 12.
    if (errno != 0 || *end != '\0')
        return false;
    value = parsed;
    return true;
}

// The strict form for value texts, where only blanks may follow the digits. On failure `value`
// keeps what it held.
bool ParseInt64(const std::string& text, std::int64_t& value)
{
    // Inner NULs make no number.
    return text.find('\0') == std::string::npos && ParseInt64(text.c_str(), value, false);
}

// Reads one finite number that fills the whole trimmed text; `value` is written only on success.
bool ParseDouble(const std::string& text, double& value)
{
    const std::string trimmed = Trimmed(text);
    if (trimmed.empty())
        return false;
    char* end = nullptr;
    const double parsed = std::strtod(trimmed.c_str(), &end);
    // strtod also accepts words such as "inf" and "nan" and answers infinity on overflow; the
    // finite test keeps these out of later arithmetic.
    if (*end != '\0' || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

bool IsIntegerType(const std::string& baseDataType)
{
    return baseDataType == "A_UINT32" || baseDataType == "A_INT32";
}

bool IsComputedCategory(const std::string& category)
{
    return category == "LINEAR" || category == "SCALE-LINEAR" || category == "RAT-FUNC" ||
           category == "SCALE-RAT-FUNC";
}

// printf's fixed notation with that many decimals; an exact "-0" reads "0".
std::string FixedText(double value, int decimals)
{
    // Large enough for the longest double: a sign, 309 digits, the point and the 30 decimals the
    // clamp allows make 341 characters.
    char text[512];
    std::snprintf(text, sizeof text, "%.*f", decimals < 0 ? 0 : (decimals > 30 ? 30 : decimals), value);
    // With no decimals -0.3 prints as "-0" and becomes "0"; with one decimal -0.04 stays "-0.0",
    // as only the exact text is replaced.
    return std::strcmp(text, "-0") == 0 ? std::string("0") : std::string(text);
}

// Upper-case hex, padded with zeros on the left to `digits` but not cut when longer: 0x1A with 4
// digits gives "001A", and 0 with no digits gives "0".
std::string HexText(std::uint64_t value, int digits)
{
    char text[32];
    std::snprintf(text, sizeof text, "%llX", static_cast<unsigned long long>(value));
    std::string hex(text);
    if (static_cast<int>(hex.size()) < digits)
        hex.insert(0, static_cast<std::size_t>(digits - static_cast<int>(hex.size())), '0');
    return hex;
}

std::string HexOfBytes(const std::string& bytes)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    // Taking the bytes as unsigned matters: a negative char would shift to a negative index into
    // the digit table.
    for (unsigned char c : bytes) {
        hex += kDigits[c >> 4];
        hex += kDigits[c & 0x0F];
    }
    return hex;
}

// The UTF-8 text as UCS-2 code units, big-endian; false for a malformed text or a character
// outside the basic plane.
bool Ucs2Hex(const std::string& text, std::string& hex)
{
    // The index moves at the end of the body by the number of bytes the character took, so it
    // stands on a lead byte at the start of a pass.
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        unsigned int unit = 0;
        std::size_t length = 1;
        if (lead < 0x80) {
            unit = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            unit = lead & 0x1F;
            length = 2;
        } else if ((lead & 0xF0) == 0xE0) {
            unit = lead & 0x0F;
            length = 3;
        } else {
            // Ends here for four-byte characters, which lie outside the basic plane, and for a
            // continuation byte where a lead byte is due. `hex` may already hold earlier units, so
            // the caller has to drop it on false.
            return false;
        }
        // A text cut off within a character must be caught before its missing bytes are read.
        if (i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            // Appends the six payload bits of a continuation byte. For C3 A9 the lead leaves 3,
            // and 3 shifted by 6 with 29 hex added is E9, written as "00E9".
            unit = (unit << 6) | (next & 0x3F);
        }
        hex += HexText(unit, 4);
        i += length;
    }
    return true;
}

// An integer coded value as its bits of that width (two's complement for negative values);
// false when it is no integer or does not fit.
bool IntegerBits(const std::string& coded, std::int32_t bitLength, std::uint64_t& bits)
{
    std::int64_t value = 0;
    if (!ParseInt64(coded, value))
        return false;
    bits = static_cast<std::uint64_t>(value);
    // Without a bit length the width is the type's: both integer types are 32 bits wide.
    const std::int32_t width = bitLength > 0 ? bitLength : 32;
    // Keeps the low `width` bits, so -2 at 8 bits becomes FE. A shift by 64 would be undefined,
    // therefore widths from 64 on keep the whole value.
    if (width < 64)
        bits &= (std::uint64_t(1) << width) - 1;
    return true;
}

// The V texts of a COMPU-NUMERATOR or COMPU-DENOMINATOR as numbers.
std::vector<double> Coefficients(const XmlNode* polynomial)
{
    std::vector<double> values;
    for (const XmlNode* v : ElementsAt(polynomial, "V")) {
        double value = 0;
        // One unreadable V empties the whole list. Skipping just that entry would move later
        // coefficients to a lower index, where they would be taken for another power.
        if (!ParseDouble(FlatText(v), value))
            return std::vector<double>();
        values.push_back(value);
    }
    return values;
}

// Whether a number lies within the LOWER-LIMIT and UPPER-LIMIT of a COMPU-SCALE (a missing or
// INFINITE limit does not bound; OPEN excludes the limit itself).
bool InScaleLimits(const XmlNode* scale, double value)
{
    const XmlNode* lower = Child(scale, "LOWER-LIMIT");
    const XmlNode* upper = Child(scale, "UPPER-LIMIT");
    double limit = 0;
    // A limit text that is no number does not bound either. With an OPEN limit of 0 the value 0 is
    // outside and 0.5 is inside.
    if (lower && Attribute(lower, "INTERVAL-TYPE") != "INFINITE" && ParseDouble(FlatText(lower), limit)) {
        if (value < limit || (value == limit && Attribute(lower, "INTERVAL-TYPE") == "OPEN"))
            return false;
    }
    if (upper && Attribute(upper, "INTERVAL-TYPE") != "INFINITE" && ParseDouble(FlatText(upper), limit)) {
        if (value > limit || (value == limit && Attribute(upper, "INTERVAL-TYPE") == "OPEN"))
            return false;
    }
    return true;
}

std::string IntegerText(double value)
{
    // The range is slightly wider than signed and unsigned 64-bit integers together. Written as a
    // negated condition it also turns away NaN, for which both comparisons are false.
    if (!(value > -9.3e18 && value < 1.85e19))
        return std::string();
    // Rounds halves away from zero before printing, since printf alone may round them to even: 2.5
    // gives "3" and -2.5 gives "-3".
    return FixedText(std::round(value), 0);
}

}  // namespace

std::uint32_t BaseDataTypeCode(const char* baseDataType)
{
    // Comparing a std::string with a null pointer is undefined, so a missing attribute has to
    // leave before the loop.
    if (!baseDataType)
        return kDataNone;
    for (const NamedCode& entry : kBaseDataTypes)
        if (entry.name == baseDataType)
            return entry.code;
    return kDataNone;
}

std::uint32_t BaseDataTypeCode(const std::string& baseDataType)
{
    for (const NamedCode& entry : kBaseDataTypes)
        if (entry.name == baseDataType)
            return entry.code;
    return kDataNone;
}

// Tells composite data from simple values. kDataTextTable is not among the cases and counts as
// simple; kDataPlaced and kDataTableStruct are, although DataTypeOfDataObject does not answer
// them.
bool IsStructuredDataType(std::uint32_t dataType)
{
    switch (dataType) {
    case kDataStaticField:
    case kDataMux:
    case kDataStructure:
    case kDataDtc:
    case kDataPlaced:
    case kDataEndOfPduField:
    case kDataEnvDataDesc:
    case kDataTableStruct:
    case kDataDynamicLengthField:
    case kDataDynamicEndmarkerField:
        return true;
    default:
        return false;
    }
}

// Matches the element's tag against the table. `kind` is written only when true is returned, so
// callers give it a start value and must test the result first.
bool DataObjectKindOf(const XmlNode* element, LayerItemKind& kind)
{
    if (!element)
        return false;
    for (const NamedKind& entry : kDataObjectKinds)
        if (entry.name == element->ValueStr()) {
            kind = entry.kind;
            return true;
        }
    return false;
}

bool IsDataObject(const XmlNode* element, LayerItemKind kind)
{
    // The start value only keeps the variable defined; for null or a foreign tag the look-up fails
    // first, so it cannot produce a false match.
    LayerItemKind actual = kind;
    return DataObjectKindOf(element, actual) && actual == kind;
}

namespace {

// The lengths of a DIAG-CODED-TYPE of that xsi:type.
void ReadLengths(const XmlNode* diagCodedType, const char* lengthKind, std::int32_t& bitLength,
                 std::int32_t& minLength, std::int32_t& maxLength)
{
    if (!lengthKind)
        return;
    // The clamp folds negative lengths into -1, the one mark for "not fixed". Other length kinds
    // leave the three values as the caller set them up.
    if (std::strcmp(lengthKind, "STANDARD-LENGTH-TYPE") == 0)
        bitLength = std::max(ChildInt32(diagCodedType, "BIT-LENGTH", -1), -1);
    if (std::strcmp(lengthKind, "MIN-MAX-LENGTH-TYPE") == 0) {
        minLength = std::max(ChildInt32(diagCodedType, "MIN-LENGTH", -1), -1);
        maxLength = std::max(ChildInt32(diagCodedType, "MAX-LENGTH", -1), -1);
    }
}

}  // namespace

// Keeps the type names as texts for callers that compare or show them; null gives a default
// CodedType.
CodedType ReadCodedType(const XmlNode* diagCodedType)
{
    CodedType type;
    if (!diagCodedType)
        return type;
    type.lengthKind = Attribute(diagCodedType, "xsi:type");
    type.baseDataType = Attribute(diagCodedType, "BASE-DATA-TYPE");
    ReadLengths(diagCodedType, diagCodedType->Attribute("xsi:type"), type.bitLength, type.minLength, type.maxLength);
    return type;
}

// The counterpart of ReadCodedType that answers the base type as a code; the length sums and
// DataTypeOfDataObject use it.
CodedLengths ReadCodedLengths(const XmlNode* diagCodedType)
{
    CodedLengths lengths;
    if (!diagCodedType)
        return lengths;
    lengths.baseDataType = BaseDataTypeCode(diagCodedType->Attribute("BASE-DATA-TYPE"));
    ReadLengths(diagCodedType, diagCodedType->Attribute("xsi:type"), lengths.bitLength, lengths.minLength,
                lengths.maxLength);
    return lengths;
}

PhysicalType ReadPhysicalType(const XmlNode* dataObject)
{
    PhysicalType type;
    const XmlNode* physical = Child(dataObject, "PHYSICAL-TYPE");
    if (!physical)
        return type;
    type.baseDataType = Attribute(physical, "BASE-DATA-TYPE");
    // -1 stands for no PRECISION; PhysicalValueText then prints floating-point values without
    // decimals.
    type.precision = ChildInt32(physical, "PRECISION", -1);
    const std::string radix = Attribute(physical, "DISPLAY-RADIX");
    if (radix == "HEX")
        type.radix = 16;
    else if (radix == "BIN")
        type.radix = 2;
    else if (radix == "OCT")
        type.radix = 8;
    return type;
}

std::string CompuCategoryOf(const XmlNode* dataObject)
{
    return ChildText(Child(dataObject, "COMPU-METHOD"), "CATEGORY");
}

// Answers the type a user of the value sees, so the physical side goes before the coded side; null
// or an element that is no data object gives kDataNone.
std::uint32_t DataTypeOfDataObject(const XmlNode* dataObject)
{
    LayerItemKind kind = LayerItemKind::DataObjectProp;
    if (!DataObjectKindOf(dataObject, kind))
        return kDataNone;
    switch (kind) {
    case LayerItemKind::DataObjectProp: {
        // Must come before the physical type: a text table usually has a string type there and
        // would otherwise be reported as a plain string.
        if (CompuCategoryOf(dataObject) == "TEXTTABLE")
            return kDataTextTable;
        const PhysicalType physical = ReadPhysicalType(dataObject);
        // A physical type that is present decides alone. If its name is unknown the answer is
        // kDataNone, without falling back to the coded type below.
        if (!physical.baseDataType.empty())
            return BaseDataTypeCode(physical.baseDataType);
        return ReadCodedLengths(Child(dataObject, "DIAG-CODED-TYPE")).baseDataType;
    }
    case LayerItemKind::DtcDop:
        return kDataDtc;
    case LayerItemKind::Structure:
    case LayerItemKind::EnvData:
        return kDataStructure;
    case LayerItemKind::StaticField:
        return kDataStaticField;
    case LayerItemKind::DynamicLengthField:
        return kDataDynamicLengthField;
    case LayerItemKind::DynamicEndmarkerField:
        return kDataDynamicEndmarkerField;
    case LayerItemKind::EndOfPduField:
        return kDataEndOfPduField;
    case LayerItemKind::Mux:
        return kDataMux;
    case LayerItemKind::EnvDataDesc:
        return kDataEnvDataDesc;
    default:
        return kDataNone;
    }
}

// Reads an element's text as a 32-bit integer. It answers false for null, for a text that is no
// integer and for a number out of range, and leaves `value` alone then.
bool ReadInt32(const XmlNode* element, std::int32_t& value)
{
    if (!element)
        return false;
    std::int64_t parsed = 0;
    // An element of one text is read in place; others by their flattened text.
    const XmlNode* only = element->FirstChild();
    // Non-null only when a single text node is the whole content. With several children, a text
    // split by a comment for example, the pieces must be joined before parsing.
    const XmlNode* text = only && !only->NextSibling() ? only->ToText() : nullptr;
    if (!(text ? ParseInt64(text->Value(), parsed, true) : ParseInt64(FlatText(element), parsed)) ||
        parsed < std::numeric_limits<std::int32_t>::min() || parsed > std::numeric_limits<std::int32_t>::max())
        return false;
    value = static_cast<std::int32_t>(parsed);
    return true;
}

std::int32_t ChildInt32(const XmlNode* parent, const char* name, std::int32_t absent)
{
    return Int32Of(Child(parent, name), absent);
}

// Gives `absent` both for a missing element and for a malformed one, but logs only the malformed
// one. A caller that must tell them apart has to use ReadInt32.
std::int32_t Int32Of(const XmlNode* element, std::int32_t absent)
{
    if (!element)
        return absent;
    std::int32_t value = absent;
    if (!ReadInt32(element, value)) {
        LogDataDefect(element, ElementName(element) + " \"" + FlatText(element) + "\" at line " +
                                   std::to_string(element->Row()) + " is no integer, ignored");
        return absent;
    }
    return value;
}

// Builds the tag names from `base`, so "TABLE" looks for TABLE-REF and then TABLE-SNREF. An id
// reference that is present decides alone: when it does not resolve, the short name is not tried.
const XmlNode* DataScope::Referenced(const XmlNode* holder, const std::string& base,
                                          LayerItemKind kind) const
{
    if (const XmlNode* reference = Child(holder, (base + "-REF").c_str()))
        return ResolveId(reference);
    if (const XmlNode* snref = Child(holder, (base + "-SNREF").c_str())) {
        // Short names are resolved in this scope's layer, so the same holder can lead to different
        // elements in different layers.
        const LayerItem* item = m_layer.ResolveSnref(kind, snref);
        return item ? item->element : nullptr;
    }
    return nullptr;
}

const XmlNode* DataScope::ResolveId(const XmlNode* reference) const
{
    return m_database.Ids().Resolve(reference);
}

const XmlNode* DataScope::DataObjectOfParam(const XmlNode* param) const
{
    const XmlNode* reference = Child(param, "DOP-REF");
    // The DOP-SNREF is looked up only without a DOP-REF, because DataObjectOf would not use it
    // otherwise.
    return DataObjectOf(reference, reference ? nullptr : Child(param, "DOP-SNREF"));
}

const XmlNode* DataScope::DataObjectOf(const XmlNode* dopRef, const XmlNode* dopSnref) const
{
    if (dopRef)
        return ResolveId(dopRef);
    if (dopSnref) {
        // Unlike Referenced this look-up is given no kind, since a parameter may name a simple
        // data object as well as a structure, field or multiplexer.
        const LayerItem* item = m_layer.ResolveDataObjectSnref(dopSnref);
        return item ? item->element : nullptr;
    }
    return nullptr;
}

const XmlNode* DataScope::DataObjectPropOf(const XmlNode* holder) const
{
    return Referenced(holder, "DATA-OBJECT-PROP", LayerItemKind::DataObjectProp);
}

// Finds the table of a TABLE-KEY parameter, which may name the table itself or just one of its
// rows. A table reference goes first, and if it fails the row references are not tried.
const XmlNode* DataScope::TableOfKey(const XmlNode* tableKeyParam) const
{
    if (Child(tableKeyParam, "TABLE-REF") || Child(tableKeyParam, "TABLE-SNREF"))
        return Referenced(tableKeyParam, "TABLE", LayerItemKind::Table);
    if (const XmlNode* reference = Child(tableKeyParam, "TABLE-ROW-REF")) {
        const XmlNode* row = ResolveId(reference);
        const XmlNode* parent = row ? row->Parent() : nullptr;
        const XmlNode* table = parent ? parent->ToElement() : nullptr;
        // The row's parent is the table that defines it, even if other tables list the same row by
        // TABLE-ROW-REF.
        return table && table->ValueStr() == "TABLE" ? table : nullptr;
    }
    if (const XmlNode* snref = Child(tableKeyParam, "TABLE-ROW-SNREF")) {
        const std::string name = Attribute(snref, "SHORT-NAME");
        // Takes the first table in the view's order with a row of that name. TableRows follows row
        // references, so the answer can be a table that only lists the row.
        for (const LayerItem& table : m_layer.View().Items(LayerItemKind::Table))
            for (const XmlNode* row : TableRows(table.element))
                if (ShortNameOf(row) == name)
                    return table.element;
        LogDataDefect(snref, "layer " + m_layer.ShortName() + ": unresolved reference TABLE-ROW-SNREF SHORT-NAME=\"" + name +
                      "\" at line " + std::to_string(snref->Row()));
    }
    return nullptr;
}

const XmlNode* DataScope::TableKeyOfStruct(const XmlNode* tableStructParam) const
{
    if (const XmlNode* reference = Child(tableStructParam, "TABLE-KEY-REF"))
        return ResolveId(reference);
    const XmlNode* snref = Child(tableStructParam, "TABLE-KEY-SNREF");
    if (!snref)
        return nullptr;
    const std::string name = Attribute(snref, "SHORT-NAME");
    const XmlNode* params = tableStructParam->Parent();
    // A TABLE-KEY-SNREF names a parameter of the same PARAMS list, so only siblings are searched.
    // The type test passes over a parameter that shares the name but is no key.
    for (const XmlNode* param = params ? params->FirstChildElement("PARAM") : nullptr; param;
         param = param->NextSiblingElement("PARAM"))
        if (ShortNameOf(param) == name && Attribute(param, "xsi:type") == "TABLE-KEY")
            return param;
    LogDataDefect(tableStructParam, "layer " + m_layer.ShortName() + ": unresolved reference TABLE-KEY-SNREF SHORT-NAME=\"" + name +
                  "\" at line " + std::to_string(snref->Row()));
    return nullptr;
}

// Gives the rows in document order, with a reference standing at its own place. A reference that
// does not resolve is left out, so positions in the result need not match those in the file.
std::vector<const XmlNode*> DataScope::TableRows(const XmlNode* table) const
{
    std::vector<const XmlNode*> rows;
    for (const XmlNode* child = table ? table->FirstChildElement() : nullptr; child;
         child = child->NextSiblingElement()) {
        if (child->ValueStr() == "TABLE-ROW")
            rows.push_back(child);
        else if (child->ValueStr() == "TABLE-ROW-REF")
            if (const XmlNode* row = ResolveId(child))
                rows.push_back(row);
    }
    return rows;
}

std::int32_t DataScope::ParamBitLength(const XmlNode* param) const { return ParamBitLength(param, 0); }

std::int32_t DataScope::DataObjectBitLength(const XmlNode* dataObject) const
{
    return DataObjectBitLength(dataObject, 0);
}

// Answers the width of one parameter by its xsi:type, or -1 when it is not fixed. `depth` grows
// with the steps into data objects and ends a cycle of references.
std::int32_t DataScope::ParamBitLength(const XmlNode* param, int depth) const
{
    const std::string type = Attribute(param, "xsi:type");
    if (type == "CODED-CONST" || type == "NRC-CONST")
        return ReadCodedLengths(Child(param, "DIAG-CODED-TYPE")).bitLength;
    if (type == "RESERVED")
        return std::max(ChildInt32(param, "BIT-LENGTH", -1), -1);
    if (type == "MATCHING-REQUEST-PARAM") {
        const std::int32_t bytes = ChildInt32(param, "BYTE-LENGTH", -1);
        // The bound is checked before multiplying because signed overflow is undefined: 4 bytes
        // give 32 bits, while more than 268435455 bytes count as not fixed.
        return bytes >= 0 && bytes <= std::numeric_limits<std::int32_t>::max() / 8 ? bytes * 8 : -1;
    }
    if (type == "VALUE" || type == "PHYS-CONST" || type == "LENGTH-KEY" || type == "SYSTEM")
        return DataObjectBitLength(DataObjectOfParam(param), depth + 1);
    // A table key takes the width of the table's KEY-DOP, which identifies the row, and not that
    // of the row's structure.
    if (type == "TABLE-KEY")
        return DataObjectBitLength(Referenced(TableOfKey(param), "KEY-DOP", LayerItemKind::DataObjectProp),
                                   depth + 1);
    // Types without a case, such as TABLE-STRUCT, have no fixed length, which makes a structure
    // without BYTE-SIZE that holds them not fixed either.
    return -1;
}

std::int32_t DataScope::DataObjectBitLength(const XmlNode* dataObject, int depth) const
{
    LayerItemKind kind = LayerItemKind::DataObjectProp;
    if (depth > kMaxDataDepth || !DataObjectKindOf(dataObject, kind))
        return -1;
    if (kind == LayerItemKind::DataObjectProp || kind == LayerItemKind::DtcDop)
        return MeasureDataObject(dataObject, kind, depth);  // read in one step: nothing to share
    // The depth belongs to the key because it can change the answer: an element met close to the
    // depth limit may give -1 and still have a fixed length when measured from the top.
    const auto key = std::make_pair(dataObject, depth);
    const auto known = m_dataObjectBits.find(key);
    if (known != m_dataObjectBits.end())
        return known->second;
    const std::int32_t bits = MeasureDataObject(dataObject, kind, depth);
    // Stored only after the measurement, so a cycle finds no entry for itself under way; the depth
    // limit is what stops it.
    m_dataObjectBits.emplace(key, bits);
    return bits;
}

std::int32_t DataScope::MeasureDataObject(const XmlNode* dataObject, LayerItemKind kind, int depth) const
{
    switch (kind) {
    case LayerItemKind::DataObjectProp:
    case LayerItemKind::DtcDop:
        return ReadCodedLengths(Child(dataObject, "DIAG-CODED-TYPE")).bitLength;
    case LayerItemKind::Structure:
        return StructureBitLength(dataObject, depth + 1);
    case LayerItemKind::StaticField: {
        const std::int64_t items = ChildInt32(dataObject, "FIXED-NUMBER-OF-ITEMS", -1);
        if (items < 0)
            return -1;
        std::int64_t itemBits = ChildInt32(dataObject, "ITEM-BYTE-SIZE", -1);
        // ITEM-BYTE-SIZE goes before the size of the structure, as it also covers padding between
        // items. The 64-bit variable holds 8 times any 32-bit byte count.
        itemBits = itemBits >= 0
                       ? itemBits * 8
                       : StructureBitLength(Referenced(dataObject, "BASIC-STRUCTURE", LayerItemKind::Structure),
                                            depth + 1);
        // A product that does not fit 32 bits is no fixed length (checked before multiplying).
        if (itemBits < 0 || (itemBits > 0 && items > std::numeric_limits<std::int32_t>::max() / itemBits))
            return -1;
        // Four items of 3 bytes give 4 * 24 = 96 bits; a field with zero items has the fixed
        // length 0.
        return static_cast<std::int32_t>(items * itemBits);
    }
    // Dynamic fields, multiplexers and environment data take their size from the data received, so
    // they have no fixed length.
    default:
        return -1;
    }
}

std::int32_t DataScope::StructureBitLength(const XmlNode* structure, int depth) const
{
    // Null arrives here when a BASIC-STRUCTURE reference is missing or unresolved.
    if (!structure || depth > kMaxDataDepth)
        return -1;
    const auto key = std::make_pair(structure, depth);
    const auto known = m_structureBits.find(key);
    if (known != m_structureBits.end())
        return known->second;
    const std::int32_t bits = MeasureStructure(structure, depth);
    m_structureBits.emplace(key, bits);
    return bits;
}

std::int32_t DataScope::MeasureStructure(const XmlNode* structure, int depth) const
{
    // A stated BYTE-SIZE decides alone and the parameters are not read, so it can give a fixed
    // length to a structure with variable content.
    const std::int32_t byteSize = ChildInt32(structure, "BYTE-SIZE", -1);
    if (byteSize >= 0)
        return byteSize <= std::numeric_limits<std::int32_t>::max() / 8 ? byteSize * 8 : -1;
    std::int64_t end = 0;
    for (const XmlNode* param : ElementsAt(structure, "PARAMS/PARAM")) {
        const std::int32_t bytePosition = ChildInt32(param, "BYTE-POSITION", -1);
        const std::int32_t bitPosition = ChildInt32(param, "BIT-POSITION", 0);
        // One structure within another costs three steps of depth, for the parameter, its data
        // object and the structure, so far fewer than 32 nested structures are followed.
        const std::int32_t bits = ParamBitLength(param, depth + 1);
        // One parameter without a known place or width makes the whole length unknown, since it
        // might reach beyond the others.
        if (bytePosition < 0 || bitPosition < 0 || bits < 0)
            return -1;
        // Keeps the furthest end rather than a sum, because parameters may overlap, leave gaps or
        // stand in another order. The 64-bit start keeps the product from overflowing.
        const std::int64_t paramEnd = std::int64_t(bytePosition) * 8 + bitPosition + bits;
        if (paramEnd > end)
            end = paramEnd;
    }
    // Rounds up to whole bytes: byte 2, bit 3 and 6 bits end at 16 + 3 + 6 = 25, which becomes 32.
    // Without parameters the length is 0.
    end = (end + 7) / 8 * 8;
    return end <= std::numeric_limits<std::int32_t>::max() ? static_cast<std::int32_t>(end) : -1;
}

// Formats a physical value by its data object's type, precision and radix. A value that does not
// parse as its type demands is returned unchanged, not as an empty text.
std::string PhysicalValueText(const std::string& value, const XmlNode* dataObject, std::int32_t bitLength,
                              std::int32_t bitPosition)
{
    const std::string category = CompuCategoryOf(dataObject);
    if (category == "TEXTTABLE")
        return value;
    const PhysicalType physical = ReadPhysicalType(dataObject);
    // An unknown length or position of -1 becomes 0, and a length of 0 means no padding below. The
    // 64-bit type keeps the sums from overflowing.
    const std::int64_t length = bitLength > 0 ? bitLength : 0;
    const std::int64_t position = bitPosition > 0 ? bitPosition : 0;
    double number = 0;
    if (physical.baseDataType == "A_FLOAT32" || physical.baseDataType == "A_FLOAT64")
        return ParseDouble(value, number) ? FixedText(number, physical.precision < 0 ? 0 : physical.precision) : value;
    if (!IsIntegerType(physical.baseDataType))
        return value;
    // Computed integers leave here in decimal, before the display radix is looked at, because the
    // computation can yield a fraction such as "12.0" that the integer parser would refuse.
    if (IsComputedCategory(category))
        return ParseDouble(value, number) ? FixedText(number, 0) : value;
    std::int64_t integer = 0;
    if (!ParseInt64(value, integer))
        return value;
    // Padding to the width is left out where the padded text would not fit a long value text.
    auto width = [](std::int64_t characters) {
        return characters < static_cast<std::int64_t>(kLongValueTextBytes) ? static_cast<std::size_t>(characters)
                                                                           : std::size_t(0);
    };
    // The digits cover the nibbles touched, so only the position within a nibble counts: 12 bits
    // at position 2 need (12 + 2 + 3) / 4 = 4 digits, and 26 reads "001A".
    if (physical.baseDataType == "A_UINT32" && integer >= 0 && physical.radix == 16)
        return HexText(static_cast<std::uint64_t>(integer),
                       static_cast<int>(width(length == 0 ? 0 : (length + position % 4 + 3) / 4)));
    if (physical.baseDataType == "A_UINT32" && integer >= 0 && physical.radix == 2) {
        // Binary texts fill whole bytes: 5 bits at position 2 give 14 / 8 * 8 = 8 digits, and the
        // value 5 reads "00000101".
        const std::size_t digits = width(length == 0 ? 0 : (length + position + 7) / 8 * 8);
        std::string bits;
        for (std::uint64_t rest = static_cast<std::uint64_t>(integer); rest; rest >>= 1)
            bits.insert(bits.begin(), (rest & 1) ? '1' : '0');
        if (bits.size() < digits)
            bits.insert(0, digits - bits.size(), '0');
        // The loop yields no digit for zero, so without padding the single "0" has to be supplied
        // here.
        return bits.empty() ? std::string("0") : bits;
    }
    return std::to_string(integer);
}

// Runs the compu method backwards, from a physical text to the coded text that CodedValueHex and
// CodedValueDecimal accept. An empty result means that no coded value was found.
std::string CodedValueOfPhysical(const std::string& physical, const XmlNode* dataObject)
{
    if (!dataObject)
        return std::string();
    const std::string category = CompuCategoryOf(dataObject);
    const std::string codedBase = ReadCodedType(Child(dataObject, "DIAG-CODED-TYPE")).baseDataType;
    const std::vector<const XmlNode*> scales =
        ElementsAt(Child(dataObject, "COMPU-METHOD"), "COMPU-INTERNAL-TO-PHYS/COMPU-SCALES/COMPU-SCALE");
    double number = 0;
    // A data object without a category is treated as IDENTICAL. Integer types pass through a
    // double, so "5.0" becomes "5"; other types keep the trimmed text.
    if (category == "IDENTICAL" || category.empty()) {
        if (!IsIntegerType(codedBase))
            return Trimmed(physical);
        return ParseDouble(physical, number) ? IntegerText(number) : std::string();
    }
    if (category == "LINEAR" || category == "SCALE-LINEAR") {
        if (!ParseDouble(physical, number))
            return std::string();
        for (const XmlNode* scale : scales) {
            const XmlNode* coeffs = Child(scale, "COMPU-RATIONAL-COEFFS");
            const std::vector<double> numerator = Coefficients(Child(coeffs, "COMPU-NUMERATOR"));
            std::vector<double> denominator = Coefficients(Child(coeffs, "COMPU-DENOMINATOR"));
            // Without a denominator the polynomial stands undivided, which equals a divisor of 1.
            if (denominator.empty())
                denominator.push_back(1.0);
            // Only a straight line with offset and factor can be inverted here. A zero factor
            // would divide by zero below, and a scale that does not qualify leaves the choice to
            // the next one.
            if (numerator.size() != 2 || denominator.size() != 1 || numerator[1] == 0 || denominator[0] == 0)
                continue;
            // Solves physical = (n0 + n1 * coded) / d0 for the coded value. With n0 = -40, n1 =
            // 0.5 and d0 = 1, the physical 10 gives (10 + 40) / 0.5 = 100.
            const double coded = (number * denominator[0] - numerator[0]) / numerator[1];
            // The limits apply to coded values, so a scale can be judged only after inverting with
            // it. The first scale that holds its own result wins; plain LINEAR does not check
            // limits.
            if (category == "SCALE-LINEAR" && !InScaleLimits(scale, coded))
                continue;
            if (!IsIntegerType(codedBase))
                return FixedText(coded, 17);
            return IntegerText(coded);
        }
        return std::string();
    }
    if (category == "TEXTTABLE") {
        for (const XmlNode* scale : scales) {
            // The text must match exactly, blanks and case included; of several scales with the
            // same text the first one counts.
            if (ChildText(Child(scale, "COMPU-CONST"), "VT") != physical)
                continue;
            const std::string inverse = ChildText(Child(scale, "COMPU-INVERSE-VALUE"), "V");
            // A scale may cover a range of coded values, so COMPU-INVERSE-VALUE says which one to
            // send; without it the lower limit represents the range.
            return inverse.empty() ? ChildText(scale, "LOWER-LIMIT") : inverse;
        }
    }
    // Reached by categories without an inversion here, such as RAT-FUNC, and by a text that no
    // scale carries.
    return std::string();
}

// Writes a coded text as upper-case hex by its base type. A text that does not fit the type gives
// an empty result; without a bit length integers are not padded.
std::string CodedValueHex(const std::string& coded, const std::string& baseDataType, std::int32_t bitLength)
{
    // Rounds up to whole hex digits, 12 bits to 3 and 13 bits to 4. Adding in 64 bits avoids
    // overflow for a bit length near the 32-bit maximum.
    const int digits = bitLength > 0 ? static_cast<int>((static_cast<std::int64_t>(bitLength) + 3) / 4) : 0;
    // No record holds more digits than a long value text: a longer constant has no value text.
    if (static_cast<std::size_t>(digits) >= kLongValueTextBytes)
        return std::string();
    if (IsIntegerType(baseDataType)) {
        std::uint64_t bits = 0;
        return IntegerBits(coded, bitLength, bits) ? HexText(bits, digits) : std::string();
    }
    if (baseDataType == "A_BYTEFIELD") {
        std::string hex;
        for (char c : Trimmed(coded)) {
            // Blanks between the digits are refused too, as only the ends were trimmed.
            if (!std::isxdigit(static_cast<unsigned char>(c)))
                return std::string();
            hex += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        // A short byte field gets its zeros in front, so "1a" at 16 bits gives "001A"; a longer
        // one is kept whole.
        if (static_cast<int>(hex.size()) < digits)
            hex.insert(0, static_cast<std::size_t>(digits - static_cast<int>(hex.size())), '0');
        return hex;
    }
    // The bytes are taken untrimmed, since blanks belong to a string value, and `bitLength` does
    // not pad them.
    if (baseDataType == "A_ASCIISTRING" || baseDataType == "A_UTF8STRING")
        return HexOfBytes(coded);
    if (baseDataType == "A_UNICODE2STRING") {
        std::string hex;
        return Ucs2Hex(coded, hex) ? hex : std::string();
    }
    double number = 0;
    if (baseDataType == "A_FLOAT32" && ParseDouble(coded, number)) {
        // Narrowing must come before the bits are copied, because the hex is that of the 32-bit
        // format: 1.0 gives "3F800000".
        const float single = static_cast<float>(number);
        std::uint32_t bits = 0;
        std::memcpy(&bits, &single, sizeof bits);
        return HexText(bits, 8);
    }
    if (baseDataType == "A_FLOAT64" && ParseDouble(coded, number)) {
        std::uint64_t bits = 0;
        // Copying the bytes reads the representation without breaking the aliasing rules; 1.0
        // gives "3FF0000000000000".
        std::memcpy(&bits, &number, sizeof bits);
        return HexText(bits, 16);
    }
    return std::string();
}

// Integers are shown as the unsigned number their bits form, so -1 at 8 bits reads "255". Other
// types return their trimmed text without a check.
std::string CodedValueDecimal(const std::string& coded, const std::string& baseDataType, std::int32_t bitLength)
{
    if (!IsIntegerType(baseDataType))
        return Trimmed(coded);
    std::uint64_t bits = 0;
    return IntegerBits(coded, bitLength, bits) ? std::to_string(bits) : std::string();
}

}  // namespace engine
