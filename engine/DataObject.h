// Reading the ODX data objects behind parameters: the kinds of DOP-BASE, DIAG-CODED-TYPE and
// PHYSICAL-TYPE, compu-method categories, the data-type codes the engine hands out, fixed bit
// lengths, references resolved in a viewed layer's scope, and the value texts of constants.
// Everything here reads the documents' nodes; nothing is owned or kept.
#ifndef MCD_ENGINE_DATAOBJECT_H
#define MCD_ENGINE_DATAOBJECT_H

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/DiagLayer.h"
#include "engine/XmlNode.h"

namespace engine {

class OdxDatabase;

// The data-type codes of parameter elements.
enum DataTypeCode : std::uint32_t {
    kDataAsciiString = 1,
    kDataReserved = 2,
    kDataByteField = 3,  // also MATCHING-REQUEST-PARAM
    kDataFloat32 = 4,
    kDataFloat64 = 5,
    kDataInt32 = 7,
    kDataUint32 = 11,
    kDataUnicode2String = 14,
    kDataStaticField = 15,
    kDataMux = 16,
    kDataStructure = 17,
    kDataTextTable = 18,
    kDataDtc = 20,
    kDataPlaced = 21,  // DYNAMIC and TABLE-ENTRY: placed, not decoded
    kDataEndOfPduField = 22,
    kDataEnvDataDesc = 24,
    kDataTableStruct = 26,
    kDataUtf8String = 27,
    kDataDynamicLengthField = 29,
    kDataDynamicEndmarkerField = 30,
    kDataNone = 255,
};

// The code of a BASE-DATA-TYPE text ("A_UINT32" -> 11); kDataNone for any other text.
std::uint32_t BaseDataTypeCode(const std::string& baseDataType);
std::uint32_t BaseDataTypeCode(const char* baseDataType);

// Whether parameters of that data type are structured (no unit, no default values).
bool IsStructuredDataType(std::uint32_t dataType);

// The kind of a DOP-BASE element (DataObjectProp to EnvData) by its name; false for null or
// another element.
bool DataObjectKindOf(const XmlNode* element, LayerItemKind& kind);

// Whether the element is a DOP-BASE of that kind.
bool IsDataObject(const XmlNode* element, LayerItemKind kind);

// A DIAG-CODED-TYPE. Lengths are negative when the type does not give them.
struct CodedType {
    std::string lengthKind;    // xsi:type
    std::string baseDataType;  // BASE-DATA-TYPE
    std::int32_t bitLength = -1;  // BIT-LENGTH of a STANDARD-LENGTH-TYPE
    std::int32_t minLength = -1;  // MIN-LENGTH of a MIN-MAX-LENGTH-TYPE, in bytes
    std::int32_t maxLength = -1;  // MAX-LENGTH of a MIN-MAX-LENGTH-TYPE, in bytes
};
CodedType ReadCodedType(const XmlNode* diagCodedType);

// The data-type code and lengths of a DIAG-CODED-TYPE, read without copying its texts.
struct CodedLengths {
    std::uint32_t baseDataType = 255;  // BaseDataTypeCode of BASE-DATA-TYPE
    std::int32_t bitLength = -1;
    std::int32_t minLength = -1;
    std::int32_t maxLength = -1;
};
CodedLengths ReadCodedLengths(const XmlNode* diagCodedType);

// The PHYSICAL-TYPE of a data object; radix 10 and no precision (-1) when not given.
struct PhysicalType {
    std::string baseDataType;
    std::int32_t precision = -1;
    std::int32_t radix = 10;
};
PhysicalType ReadPhysicalType(const XmlNode* dataObject);

// The CATEGORY text of the data object's COMPU-METHOD, or an empty text.
std::string CompuCategoryOf(const XmlNode* dataObject);

// The data-type code of a parameter whose data object this is: a DATA-OBJECT-PROP by its
// compu method (TEXTTABLE: 18) or its physical type, the other kinds by their kind.
std::uint32_t DataTypeOfDataObject(const XmlNode* dataObject);

// The decimal integer text of the element (surrounding blanks allowed); false when it is null,
// empty or not such a number in 32 bits.
bool ReadInt32(const XmlNode* element, std::int32_t& value);

// The integer of the named child, or `absent` when there is none; a text that is not a number
// is logged and answers `absent` as well.
std::int32_t ChildInt32(const XmlNode* parent, const char* name, std::int32_t absent);

// The same for the element itself (null answers `absent`).
std::int32_t Int32Of(const XmlNode* element, std::int32_t absent);

// References as the viewed layer resolves them: ID-REFs through the project's ID index,
// SNREFs by short name in the layer's view. Every miss is logged (by the index or the layer).
class DataScope {
public:
    DataScope(const OdxDatabase& database, const DiagLayer& layer) : m_database(database), m_layer(layer) {}

    const OdxDatabase& Database() const { return m_database; }
    const DiagLayer& Layer() const { return m_layer; }

    // The element that `<base>-REF` or `<base>-SNREF` below `holder` names (SNREFs of that kind);
    // null when neither is there or it names nothing.
    const XmlNode* Referenced(const XmlNode* holder, const std::string& base, LayerItemKind kind) const;

    // The element an ID reference element names, or null.
    const XmlNode* ResolveId(const XmlNode* reference) const;

    // The data object of a PARAM (DOP-REF, DOP-SNREF), or null.
    const XmlNode* DataObjectOfParam(const XmlNode* param) const;
    // The same from a PARAM's DOP-REF and DOP-SNREF (either may be null; the REF wins).
    const XmlNode* DataObjectOf(const XmlNode* dopRef, const XmlNode* dopSnref) const;

    // The DATA-OBJECT-PROP that DATA-OBJECT-PROP-REF or -SNREF below `holder` names, or null.
    const XmlNode* DataObjectPropOf(const XmlNode* holder) const;

    // The TABLE a TABLE-KEY parameter names (TABLE-REF, TABLE-SNREF, or the table of the row
    // that TABLE-ROW-REF or TABLE-ROW-SNREF names), or null.
    const XmlNode* TableOfKey(const XmlNode* tableKeyParam) const;

    // The TABLE-KEY PARAM that a TABLE-STRUCT parameter names: TABLE-KEY-REF by ID, or
    // TABLE-KEY-SNREF by short name among the PARAMs of its own list; null when none.
    const XmlNode* TableKeyOfStruct(const XmlNode* tableStructParam) const;

    // The rows of a TABLE in document order: its TABLE-ROWs and the rows its TABLE-ROW-REFs name.
    std::vector<const XmlNode*> TableRows(const XmlNode* table) const;

    // The bit length of a PARAM when it is fixed, else -1.
    std::int32_t ParamBitLength(const XmlNode* param) const;

    // The bit length of a data object when it is fixed (a STANDARD-LENGTH-TYPE, a structure of
    // fixed parameters or BYTE-SIZE, a static field of fixed items), else -1.
    std::int32_t DataObjectBitLength(const XmlNode* dataObject) const;

private:
    std::int32_t ParamBitLength(const XmlNode* param, int depth) const;
    std::int32_t DataObjectBitLength(const XmlNode* dataObject, int depth) const;
    std::int32_t StructureBitLength(const XmlNode* structure, int depth) const;
    std::int32_t MeasureDataObject(const XmlNode* dataObject, LayerItemKind kind, int depth) const;
    std::int32_t MeasureStructure(const XmlNode* structure, int depth) const;

    const OdxDatabase& m_database;
    const DiagLayer& m_layer;
    // Bit lengths already computed, by data object (or structure) and depth: structures that
    // share their parts would otherwise be measured once per path.
    mutable std::map<std::pair<const XmlNode*, int>, std::int32_t> m_dataObjectBits;
    mutable std::map<std::pair<const XmlNode*, int>, std::int32_t> m_structureBits;
};

// The physical value text as the decoder prints a decoded value of that data object: integers
// by the display radix (unsigned, identical compu method) or without decimals (computed ones),
// floating-point values with PRECISION decimals (0 without); other texts unchanged.
// `bitLength` and `bitPosition` size hexadecimal and binary texts.
std::string PhysicalValueText(const std::string& value, const XmlNode* dataObject, std::int32_t bitLength,
                              std::int32_t bitPosition);

// The coded value (decimal text) of a physical value through the data object's compu method
// (IDENTICAL, LINEAR, SCALE-LINEAR by its first fitting scale, TEXTTABLE); an empty text when
// it cannot be computed.
std::string CodedValueOfPhysical(const std::string& physical, const XmlNode* dataObject);

// A CODED-VALUE of that base data type as upper-case hexadecimal text of bitLength / 4 digits
// (more when the value needs them); integers in two's complement, strings by their bytes,
// byte fields as written. Empty when the text is no value of that type.
std::string CodedValueHex(const std::string& coded, const std::string& baseDataType, std::int32_t bitLength);

// The same value as the decimal text of its unsigned bits for the integer types; other types
// as written.
std::string CodedValueDecimal(const std::string& coded, const std::string& baseDataType, std::int32_t bitLength);

}  // namespace engine

#endif
