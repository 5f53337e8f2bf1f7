/*
 * Turns a PARAM, a reference to a data object, or a group such as a table row or ENV-DATA, seen
 * from one layer, into an element that reports its position, type, lengths, defaults, keys and
 * children. `For` finds or makes the element in the project's cache and gives it only its names.
 * The first question about its data runs `Read`, which picks a reader by source and keeps the
 * facts that the getters and list builders start from. Defaults, keys, unit and lists are likewise
 * built once, on demand. Child lists call `For` again, so the tree of elements grows one level at
 * a time.
 */
#include "engine/ParameterElement.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <tinyxml.h>

#include "engine/ConstraintElement.h"
#include "engine/DataObject.h"
#include "engine/DiagLayer.h"
#include "engine/EngineLog.h"
#include "engine/EngineText.h"
#include "engine/LayerCollections.h"
#include "engine/LoadedProject.h"
#include "engine/NamedList.h"
#include "engine/OdxXml.h"
#include "engine/UnitElement.h"

namespace engine {

namespace {

// Value-text bytes before the NUL: single values, long values and keys.
constexpr std::size_t kKeyTextBytes = 255;

struct NamedType {
    const char* name;
    std::uint32_t code;
};

// Matched by exact, case-sensitive text. A new kind of PARAM needs a row here, and also a case in
// `ReadParam` if its type and length do not come from a data object.
const NamedType kParameterTypes[] = {
    {"VALUE", kParamValue},           {"RESERVED", kParamReserved},
    {"CODED-CONST", kParamCodedConst}, {"PHYS-CONST", kParamPhysConst},
    {"LENGTH-KEY", kParamLengthKey},  {"MATCHING-REQUEST-PARAM", kParamMatchingRequest},
    {"SYSTEM", kParamSystem},         {"DYNAMIC", kParamDynamic},
    {"TABLE-KEY", kParamTableKey},    {"TABLE-STRUCT", kParamTableStruct},
    {"TABLE-ENTRY", kParamTableEntry}, {"NRC-CONST", kParamNrcConst},
};

// Leaves `code` untouched on a null or unknown type, so the value the caller had there before
// stands; `ReadParam` relies on this when it logs an unknown type and goes on.
bool ParameterTypeOf(const char* xsiType, std::uint32_t& code)
{
    if (!xsiType)
        return false;
    for (const NamedType& entry : kParameterTypes)
        if (std::strcmp(xsiType, entry.name) == 0) {
            code = entry.code;
            return true;
        }
    return false;
}

// The children of a PARAM that reading it needs, found in one pass (the first of each name).
struct ParamChildren {
    const XmlNode* bytePosition = nullptr;
    const XmlNode* bitPosition = nullptr;
    const XmlNode* dopRef = nullptr;
    const XmlNode* dopSnref = nullptr;
    const XmlNode* diagCodedType = nullptr;

    // `param` must not be null. Children whose names are not in the table below are passed over.
    explicit ParamChildren(const XmlNode* param)
    {
        // Ties an element name to the member that receives it, through a pointer to member:
        // reading one more child takes a new field and a new row, with no change to the loop.
        struct Wanted {
            std::string name;
            const XmlNode* ParamChildren::*slot;
        };
        static const Wanted kWanted[] = {
            {"BYTE-POSITION", &ParamChildren::bytePosition}, {"BIT-POSITION", &ParamChildren::bitPosition},
            {"DOP-REF", &ParamChildren::dopRef},             {"DOP-SNREF", &ParamChildren::dopSnref},
            {"DIAG-CODED-TYPE", &ParamChildren::diagCodedType},
        };
        for (const XmlNode* child = param->FirstChildElement(); child; child = child->NextSiblingElement())
            for (const Wanted& wanted : kWanted)
                if (child->ValueStr() == wanted.name) {
                    // A filled slot is kept, so a second DOP-REF does not replace the first one.
                    if (!(this->*wanted.slot))
                        this->*wanted.slot = child;
                    break;
                }
    }
};

// Text for log messages only; `node` must not be null.
std::string Location(const XmlNode* node)
{
    return "\"" + ShortNameOf(node) + "\" at line " + std::to_string(node->Row());
}

// Null for a null node and also for a top element, whose parent is the document and not an
// element.
const XmlNode* ParentElement(const XmlNode* node)
{
    const XmlNode* parent = node ? node->Parent() : nullptr;
    return parent ? parent->ToElement() : nullptr;
}

// The reference to a DATA-OBJECT-PROP below `holder` (DATA-OBJECT-PROP-REF or -SNREF), or null.
const XmlNode* DataObjectPropReference(const XmlNode* holder)
{
    // The ID reference wins when a holder carries both forms.
    if (const XmlNode* reference = Child(holder, "DATA-OBJECT-PROP-REF"))
        return reference;
    return Child(holder, "DATA-OBJECT-PROP-SNREF");
}

// The data object that a reference element names.
const XmlNode* ResolveDataObjectReference(const DataScope& scope, const XmlNode* reference)
{
    if (!reference)
        return nullptr;
    const std::string_view name = reference->ValueStr();
    // The size test comes first because `name.size() - 6` is unsigned and would wrap for a shorter
    // name. DATA-OBJECT-PROP-SNREF has 22 characters, so the comparison starts at 16 and sees
    // "-SNREF".
    if (name.size() > 6 && name.compare(name.size() - 6, 6, "-SNREF") == 0) {
        const LayerItem* item = name == "ENV-DATA-DESC-SNREF"
                                    ? scope.Layer().ResolveSnref(LayerItemKind::EnvDataDesc, reference)
                                    : scope.Layer().ResolveDataObjectSnref(reference);
        return item ? item->element : nullptr;
    }
    return scope.ResolveId(reference);
}

// True only if the whole text is one number, with white space allowed around it: " 12 " gives 12,
// while "12 km" and a blank text fail. `value` may have been written even when the result is
// false, so callers must test the result first.
bool ParseNumber(const std::string& text, double& value)
{
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return false;
    char* end = nullptr;
    value = std::strtod(text.c_str() + first, &end);
    // When strtod converts nothing it leaves `end` at the start of the text, so a word such as
    // "abc" fails the final test without a check of its own.
    while (*end == ' ' || *end == '\t' || *end == '\r' || *end == '\n')
        ++end;
    return *end == '\0';
}

// Whether a key equals a text of the data: as numbers when both are numbers, else as texts.
bool SameKey(const std::string& key, const std::string& text)
{
    double a = 0;
    double b = 0;
    if (ParseNumber(key, a) && ParseNumber(text, b))
        return a == b;
    return CollapseWhitespace(key) == text;
}

// Whether a key selects a CASE: within its limits as a number (OPEN excludes a limit, INFINITE
// does not bound), or equal to a limit's text.
bool CaseHolds(const XmlNode* muxCase, const std::string& key)
{
    const XmlNode* lower = Child(muxCase, "LOWER-LIMIT");
    const XmlNode* upper = Child(muxCase, "UPPER-LIMIT");
    // A CASE with only a lower limit holds for that single value: a lone limit of 5 becomes 5 to
    // 5, so key 5 holds and 6 does not. The limit's INTERVAL-TYPE is shared too, so a lone
    // INFINITE limit bounds neither side.
    if (!upper)
        upper = lower;
    double value = 0;
    // A key that is no number has no order to compare by, so only the exact text of one of the two
    // limits selects the CASE, and INTERVAL-TYPE plays no part.
    if (!ParseNumber(key, value))
        return (lower && FlatText(lower) == key) || (upper && FlatText(upper) == key);
    double limit = 0;
    if (lower && Attribute(lower, "INTERVAL-TYPE") != "INFINITE") {
        // A limit that is not a number cannot bound a numeric key, so the CASE fails. With a lower
        // limit of 10 marked OPEN and a closed upper limit of 20, key 10 fails here on equality,
        // 10.5 and 20 hold, and 21 fails at the upper limit.
        if (!ParseNumber(FlatText(lower), limit) || value < limit ||
            (value == limit && Attribute(lower, "INTERVAL-TYPE") == "OPEN"))
            return false;
    }
    if (upper && Attribute(upper, "INTERVAL-TYPE") != "INFINITE") {
        if (!ParseNumber(FlatText(upper), limit) || value > limit ||
            (value == limit && Attribute(upper, "INTERVAL-TYPE") == "OPEN"))
            return false;
    }
    // Reached with every present limit satisfied; a CASE without limits selects nothing instead of
    // everything.
    return lower || upper;
}

// An empty text is reported as type `kDataNone` whatever the data type is, which is how a caller
// tells "no value" from a value. `bytes` is the room for text as `CopyCut` counts it, so it must
// fit the buffer passed with it.
void WriteValue(const std::string& text, std::uint32_t dataType, std::int32_t& type, char* buffer, std::size_t bytes)
{
    type = text.empty() ? static_cast<std::int32_t>(kDataNone) : static_cast<std::int32_t>(dataType);
    CopyCut(text, buffer, bytes);
}

bool IsFieldKind(LayerItemKind kind)
{
    return kind == LayerItemKind::StaticField || kind == LayerItemKind::DynamicLengthField ||
           kind == LayerItemKind::DynamicEndmarkerField || kind == LayerItemKind::EndOfPduField;
}

// A data object's TinyXML copy, kept in the project's element cache.
struct TinyXmlCopy {
    std::unique_ptr<TiXmlElement> element;
};

// What every parameter of one data object, seen from one layer, reads from it: kept in the
// project's element cache, as parameters share their data objects.
struct DataObjectFacts {
    std::uint32_t dataType = 255;
    std::int32_t bitLength = -1;
    bool dtc = false;
    // The rest holds for a DATA-OBJECT-PROP or DTC-DOP only.
    bool coded = false;
    std::int32_t minLength = -1;
    std::int32_t maxLength = -1;
    std::int32_t decimalPlaces = -1;
    std::int32_t radix = 10;
};

// Works in two ways. Structures, fields and other objects that are not coded get only a data type
// and a bit length, worked out by the scope; a DATA-OBJECT-PROP or DTC-DOP is read from its own
// coded and physical types. `coded` tells `ReadDataObject` which fields it may take over.
ElementStore::Ptr<DataObjectFacts> ReadDataObjectFacts(ElementStore& store, const DataScope& scope,
                                                       const XmlNode* dataObject)
{
    ElementStore::Ptr<DataObjectFacts> facts = store.New<DataObjectFacts>();
    LayerItemKind kind = LayerItemKind::DataObjectProp;
    // `kind` starts as DataObjectProp, so it means something only when `known` is true; without
    // that test an unrecognised element would pass for a DATA-OBJECT-PROP.
    const bool known = DataObjectKindOf(dataObject, kind);
    facts->dtc = known && kind == LayerItemKind::DtcDop;
    facts->coded = facts->dtc || (known && kind == LayerItemKind::DataObjectProp);
    if (!facts->coded) {
        facts->dataType = DataTypeOfDataObject(dataObject);
        facts->bitLength = scope.DataObjectBitLength(dataObject);
        return facts;
    }
    // A coded data object's length is its coded type's; its data type as DataTypeOfDataObject
    // tells, from the types read here once.
    const CodedLengths coded = ReadCodedLengths(Child(dataObject, "DIAG-CODED-TYPE"));
    const PhysicalType physical = ReadPhysicalType(dataObject);
    // The order decides: a DTC-DOP is a DTC whatever its types say, then a TEXTTABLE conversion
    // wins over both base types, then the physical base type, and the coded base type serves only
    // when no physical one is given.
    if (facts->dtc)
        facts->dataType = kDataDtc;
    else if (CompuCategoryOf(dataObject) == "TEXTTABLE")
        facts->dataType = kDataTextTable;
    else
        facts->dataType = physical.baseDataType.empty() ? coded.baseDataType : BaseDataTypeCode(physical.baseDataType);
    facts->bitLength = coded.bitLength;
    facts->minLength = coded.minLength;
    facts->maxLength = coded.maxLength;
    facts->decimalPlaces = physical.precision;
    facts->radix = physical.radix;
    return facts;
}

}  // namespace

// Shorthand for callers that hold a PARAM and no names; null for a null `param`, as `For` returns.
ParameterElement* ParameterOf(LoadedProject& project, const DiagLayer& layer, const XmlNode* param)
{
    return ParameterElement::For(project, layer, param, ParameterSource::Param);
}

// Reads no data beyond the names passed in; everything else waits for `Read`, so building long
// lists of parameters stays cheap.
ParameterElement::ParameterElement(LoadedProject& project, const DiagLayer& layer, const XmlNode* node,
                                   ParameterSource source, ElementTexts texts)
    : NamedElement<OdxParameterElement>(std::move(texts)),
      m_project(project),
      m_layer(layer),
      m_node(node),
      m_source(source)
{
}

// Null for a null node, which lets callers pass on an unresolved reference unchecked. The cache is
// asked by layer and node, not by `source`: whoever comes first settles the source, so a given
// node must be requested with the same source everywhere.
ParameterElement* ParameterElement::For(LoadedProject& project, const DiagLayer& layer, const XmlNode* node,
                                        ParameterSource source)
{
    if (!node)
        return nullptr;
    return project.ElementFor<ParameterElement>(&layer, node, [&] {
        // A reference element carries no names, so a data object use takes those of the element
        // around it: a DATA-OBJECT-PROP-REF inside a TABLE-ROW is named after the row.
        ElementTexts texts = TextsOf(source == ParameterSource::DataObjectUse ? ParentElement(node) : node);
        if (texts.shortName.empty()) {
            // A switch key or item count has no name of its own: it takes its data object's.
            const DataScope scope(project.Database(), layer);
            texts = TextsOf(ResolveDataObjectReference(scope, node));
        }
        return project.Store().New<ParameterElement>(project, layer, node, source, std::move(texts));
    });
}

// For a caller that has already read the names, so they are not read twice. Empty names go to the
// other overload.
ParameterElement* ParameterElement::For(LoadedProject& project, const DiagLayer& layer, const XmlNode* param,
                                        ElementTexts texts)
{
    if (texts.shortName.empty())
        return For(project, layer, param, ParameterSource::Param);
    // Shares its cache entry with the other overload, so `texts` is used only if this call is the
    // one that makes the element.
    return project.ElementFor<ParameterElement>(&layer, param, [&] {
        return project.Store().New<ParameterElement>(project, layer, param, ParameterSource::Param, std::move(texts));
    });
}

// The gate to all facts: the XML is read on the first call, and later calls return the same
// object, so references and pointers taken from it stay good for the element's life. The readers
// below must not call `Read` or a getter built on it, since they run inside this once-block.
const ParameterElement::Facts& ParameterElement::Read()
{
    m_factsOnce.Call([this] {
        switch (m_source) {
        case ParameterSource::Param:
            ReadParam(m_facts);
            break;
        case ParameterSource::DataObjectUse:
            ReadDataObjectUse(m_facts);
            break;
        case ParameterSource::Group:
            ReadGroup(m_facts);
            break;
        }
    });
    return m_facts;
}

// Fills position first, for every kind of PARAM, then type and length by kind. Kinds that return
// from the switch have no data object of their own; those that break out go on to
// `ReadDataObject`.
void ParameterElement::ReadParam(Facts& facts) const
{
    const DataScope scope(m_project.Database(), m_layer);
    const char* type = m_node->Attribute("xsi:type");
    if (!ParameterTypeOf(type, facts.parameterType))
        LogDataDefect(m_node, "layer " + m_layer.ShortName() + ": PARAM " + Location(m_node) + " of unknown type \"" +
                                  (type ? type : "") + "\", read as VALUE");
    const ParamChildren children(m_node);
    // Anything below the floor is raised to it: a byte position of -7 becomes -1, the same value
    // that stands for a missing one, and a negative bit position becomes 0.
    facts.bytePosition = std::max(Int32Of(children.bytePosition, -1), -1);
    facts.bitPosition = std::max(Int32Of(children.bitPosition, 0), 0);

    switch (facts.parameterType) {
    case kParamCodedConst:
    case kParamNrcConst: {
        // Constants carry their DIAG-CODED-TYPE directly in the PARAM, so lengths and type come
        // from there and `dataObject` stays null.
        const CodedLengths coded = ReadCodedLengths(children.diagCodedType);
        facts.dataType = coded.baseDataType;
        facts.bitLength = coded.bitLength;
        facts.minLength = coded.minLength;
        facts.maxLength = coded.maxLength;
        return;
    }
    case kParamReserved:
        facts.dataType = kDataReserved;
        facts.bitLength = scope.ParamBitLength(m_node);
        return;
    case kParamMatchingRequest:
        facts.dataType = kDataByteField;
        facts.bitLength = scope.ParamBitLength(m_node);
        return;
    case kParamDynamic:
    case kParamTableEntry:
        facts.dataType = kDataPlaced;
        return;
    case kParamTableStruct:
        facts.dataType = kDataTableStruct;
        // The struct refers to its key PARAM and the key to the table, so the key must be found
        // first; without it the table stays null and the parameter has no rows or keys.
        facts.tableKey = scope.TableKeyOfStruct(m_node);
        facts.table = facts.tableKey ? scope.TableOfKey(facts.tableKey) : nullptr;
        return;
    case kParamTableKey:
        facts.table = scope.TableOfKey(m_node);
        // The key's own value has the type of the table's KEY-DOP, so that serves as its data
        // object and gives it type, lengths and unit like a plain value.
        facts.dataObject = scope.Referenced(facts.table, "KEY-DOP", LayerItemKind::DataObjectProp);
        break;
    default:
        facts.dataObject = scope.DataObjectOf(children.dopRef, children.dopSnref);
        break;
    }
    // Logs only a PARAM that names no data object at all. One whose reference is present but leads
    // nowhere is not reported at this point, and a TABLE-KEY is left out because its data object
    // comes from the table.
    if (!facts.dataObject && !children.dopRef && !children.dopSnref && facts.parameterType != kParamTableKey)
        LogDataDefect(m_node, "layer " + m_layer.ShortName() + ": PARAM " + Location(m_node) + " has no data object");
    ReadDataObject(facts);
}

// The node is the reference itself, while the position stands beside it, in the parent: for a
// mux's switch key, BYTE-POSITION and BIT-POSITION are children of SWITCH-KEY.
void ParameterElement::ReadDataObjectUse(Facts& facts) const
{
    const DataScope scope(m_project.Database(), m_layer);
    const XmlNode* place = ParentElement(m_node);
    facts.bytePosition = std::max(ChildInt32(place, "BYTE-POSITION", -1), -1);
    facts.bitPosition = std::max(ChildInt32(place, "BIT-POSITION", 0), 0);
    facts.dataObject = ResolveDataObjectReference(scope, m_node);
    ReadDataObject(facts);
}

// A table row stands for the structure it refers to, which may be null; any other group node, such
// as ENV-DATA, is its own data object. The type is a structure in either case.
void ParameterElement::ReadGroup(Facts& facts) const
{
    const DataScope scope(m_project.Database(), m_layer);
    facts.dataType = kDataStructure;
    facts.dataObject = m_node->ValueStr() == "TABLE-ROW"
                           ? scope.Referenced(m_node, "STRUCTURE", LayerItemKind::Structure)
                           : m_node;
    facts.xmlElement = facts.dataObject;
    facts.bitLength = scope.DataObjectBitLength(facts.dataObject);
}

// Copies the facts that all parameters of this data object in this layer share, reading them only
// for the first such parameter. With a null data object the facts keep the values they had.
void ParameterElement::ReadDataObject(Facts& facts) const
{
    const XmlNode* dataObject = facts.dataObject;
    if (!dataObject)
        return;
    const DataObjectFacts& known = *m_project.ElementFor<DataObjectFacts>(&m_layer, dataObject, [&] {
        return ReadDataObjectFacts(m_project.Store(), DataScope(m_project.Database(), m_layer), dataObject);
    });
    facts.dataType = known.dataType;
    // A DTC-DOP is not offered as an XML element in the facts, though `dataObject` still points to
    // it.
    facts.xmlElement = known.dtc ? nullptr : dataObject;
    facts.bitLength = known.bitLength;
    // Without a coded type the lengths, decimal places and radix keep the defaults of `Facts`.
    if (!known.coded)
        return;
    facts.minLength = known.minLength;
    facts.maxLength = known.maxLength;
    facts.decimalPlaces = known.decimalPlaces;
    facts.radix = known.radix;
}

// These getters go through `Read`, so the first of them called on an element does the parsing and
// may log; the others just return stored facts.
std::int32_t ParameterElement::GetBitLength() { return Read().bitLength; }
std::int32_t ParameterElement::GetBitPosition() { return Read().bitPosition; }
std::int32_t ParameterElement::GetBytePosition() { return Read().bytePosition; }
std::int32_t ParameterElement::GetDecimalPlaces() { return Read().decimalPlaces; }
std::int32_t ParameterElement::GetMaxLength() { return Read().maxLength; }
std::int32_t ParameterElement::GetMinLength() { return Read().minLength; }
std::int32_t ParameterElement::GetRadix() { return Read().radix; }
std::uint32_t ParameterElement::GetDataType() { return Read().dataType; }
std::uint32_t ParameterElement::GetParameterType() { return Read().parameterType; }
bool ParameterElement::IsComplex() { return IsStructuredDataType(Read().dataType); }

// Builds the physical and the coded text together, once. Null when both are empty or when the
// element does not come from a PARAM, so callers must handle null.
const ParameterElement::Defaults* ParameterElement::ReadDefaults()
{
    m_defaultsOnce.Call([this] {
        const Facts& facts = Read();
        if (m_source != ParameterSource::Param)
            return;
        std::unique_ptr<Defaults> defaults(new Defaults);
        switch (facts.parameterType) {
        case kParamCodedConst: {
            const CodedType coded = ReadCodedType(Child(m_node, "DIAG-CODED-TYPE"));
            const std::string value = ChildText(m_node, "CODED-VALUE");
            // One CODED-VALUE feeds both texts: the hexadecimal form serves as the physical value
            // and the decimal form as the coded one.
            defaults->physical = CodedValueHex(value, coded.baseDataType, coded.bitLength);
            defaults->coded = CodedValueDecimal(value, coded.baseDataType, coded.bitLength);
            break;
        }
        case kParamReserved:
            // A reserved field's coded default is one '0' per bit: 4 bits give "0000", cut at the
            // long text size. The test for a positive length matters because a negative one,
            // turned into `std::size_t`, would become huge. The physical text stays empty.
            if (facts.bitLength > 0)
                defaults->coded.assign(std::min<std::size_t>(facts.bitLength, kLongValueTextBytes), '0');
            break;
        case kParamNrcConst:
        case kParamMatchingRequest:
        case kParamDynamic:
        case kParamTableEntry:
        case kParamTableStruct:
            break;
        default: {
            // Structures and the like have no single value, so no default text is looked for.
            if (IsStructuredDataType(facts.dataType))
                break;
            // This branch serves the kinds backed by a data object. PHYS-CONST keeps its value
            // under another element name and has its physical text formatted with the data object,
            // length and position; the others give the default as written.
            const bool constant = facts.parameterType == kParamPhysConst;
            const XmlNode* physical = Child(m_node, constant ? "PHYS-CONSTANT-VALUE" : "PHYSICAL-DEFAULT-VALUE");
            if (!physical)
                break;
            const std::string value = FlatText(physical);
            defaults->physical =
                constant ? PhysicalValueText(value, facts.dataObject, facts.bitLength, facts.bitPosition) : value;
            defaults->coded = CodedValueOfPhysical(value, facts.dataObject);
            break;
        }
        }
        if (!defaults->physical.empty() || !defaults->coded.empty())
            m_defaults = std::move(defaults);
    });
    return m_defaults.get();
}

// Joins the lazily built default to the parameter's data type. A missing default goes out as an
// empty text, which `WriteValue` marks as `kDataNone`.
void ParameterElement::WriteDefault(bool coded, std::int32_t& type, char* text, std::size_t bytes)
{
    static const std::string kNone;
    const Defaults* defaults = ReadDefaults();
    WriteValue(!defaults ? kNone : coded ? defaults->coded : defaults->physical, Read().dataType, type, text, bytes);
}

void ParameterElement::GetDefaultValue(ValueText* value)
{
    if (value)
        WriteDefault(false, value->type, value->text, kValueTextBytes);
}

void ParameterElement::GetCodedDefaultValue(ValueText* value)
{
    if (value)
        WriteDefault(true, value->type, value->text, kValueTextBytes);
}

// Gives the same physical text as `GetDefaultValue`, with more room before it is cut.
void ParameterElement::GetDefaultValueLong(LongValueText* value)
{
    if (value)
        WriteDefault(false, value->type, value->text, kLongValueTextBytes);
}

// Keys in document order: for a parameter with a table, the KEY of each row; for a mux, the
// LOWER-LIMIT of each CASE. Cases from 1 to 3 and from 4 to 9 give "1" and "4"; DEFAULT-CASE adds
// none. Any other parameter gets an empty list, never null.
const ParameterElement::KeyList& ParameterElement::Keys()
{
    m_keysOnce.Call([this] {
        std::unique_ptr<KeyList> keys(new KeyList);
        const Facts& facts = Read();
        const DataScope scope(m_project.Database(), m_layer);
        if (facts.table) {
            keys->type = static_cast<std::int32_t>(
                DataTypeOfDataObject(scope.Referenced(facts.table, "KEY-DOP", LayerItemKind::DataObjectProp)));
            for (const XmlNode* row : scope.TableRows(facts.table))
                keys->texts.push_back(ChildText(row, "KEY"));
        } else if (IsDataObject(facts.dataObject, LayerItemKind::Mux)) {
            // The limits of a mux are values of its switch key, so the keys take that parameter's
            // type. This may be called here because `GetKeyParam` depends on `Read` and not on
            // `Keys`.
            if (OdxParameterElement* key = GetKeyParam())
                keys->type = static_cast<std::int32_t>(key->GetDataType());
            for (const XmlNode* muxCase : ElementsAt(facts.dataObject, "CASES/CASE"))
                keys->texts.push_back(ChildText(muxCase, "LOWER-LIMIT"));
        }
        m_keys = std::move(keys);
    });
    return *m_keys;
}

// Made on first use, so a parameter never asked by key carries no mutex or map.
ParameterElement::Selection& ParameterElement::Selected()
{
    m_selectionOnce.Call([this] { m_selection.reset(new Selection); });
    return *m_selection;
}

std::uint32_t ParameterElement::GetKeyCount() { return static_cast<std::uint32_t>(Keys().texts.size()); }

// `entries` must have room for `GetKeyCount()` values, as no capacity is checked. With null
// `entries` only a count of 0 is written.
void ParameterElement::GetKeys(ValueTextArray* keys)
{
    if (!keys)
        return;
    const KeyList& list = Keys();
    keys->count = 0;
    if (!keys->entries)
        return;
    for (const std::string& text : list.texts) {
        ValueText& entry = keys->entries[keys->count++];
        entry.type = list.type;
        CopyCut(text, entry.text, kKeyTextBytes);
    }
}

// A STRUCTURE or ENV-DATA gives its PARAMs; any other owner is taken as a reference element and
// gives a list of one, the data object it names. An empty result is null, not an empty list. Each
// call makes a new list in the store, so callers keep the result to hand out the same one again.
NamedList* ParameterElement::ChildrenOf(const XmlNode* owner)
{
    if (!owner)
        return nullptr;
    NamedList* list = m_project.Store().Make<NamedList>();
    const std::string_view name = owner->ValueStr();
    if (name == "STRUCTURE" || name == "ENV-DATA") {
        std::size_t count = 0;
        ForEachAt(owner, "PARAMS/PARAM", [&count](const XmlNode*) { ++count; });
        list->Reserve(count);
        ForEachAt(owner, "PARAMS/PARAM", [&](const XmlNode* param) {
            ParameterElement* element = For(m_project, m_layer, param, ParameterSource::Param);
            list->AddKept(element->ShortName(), element);
        });
    } else {
        ParameterElement* element = For(m_project, m_layer, owner, ParameterSource::DataObjectUse);
        list->AddKept(element->ShortName(), element);
    }
    return list->Empty() ? nullptr : list;
}

OdxNamedList* ParameterElement::GetParameterList()
{
    m_parameterListOnce.Call([this] { m_parameterList = BuildParameterList(); });
    return m_parameterList;
}

// Runs once per element, under `GetParameterList`, and goes by the kind of data object. Null means
// that the parameter has nothing below it, or that the structure it refers to was not found.
OdxNamedList* ParameterElement::BuildParameterList()
{
    const Facts& facts = Read();
    const DataScope scope(m_project.Database(), m_layer);
    if (m_source == ParameterSource::Group) {
        if (m_node->ValueStr() == "ENV-DATA")
            return ChildrenOf(m_node);
        if (facts.dataObject)
            return ChildrenOf(facts.dataObject);
        // A table row without a structure may still refer to a single DATA-OBJECT-PROP, which then
        // forms a list of one.
        return ChildrenOf(DataObjectPropReference(m_node));
    }
    LayerItemKind kind = LayerItemKind::DataObjectProp;
    if (!DataObjectKindOf(facts.dataObject, kind))
        return nullptr;
    if (kind == LayerItemKind::Structure)
        return ChildrenOf(facts.dataObject);
    // A field lists what one item of it holds, not the items. A basic structure reference takes
    // precedence, even when it does not resolve; only without one is the environment data
    // description used.
    if (IsFieldKind(kind)) {
        if (Child(facts.dataObject, "BASIC-STRUCTURE-REF") || Child(facts.dataObject, "BASIC-STRUCTURE-SNREF"))
            return ChildrenOf(scope.Referenced(facts.dataObject, "BASIC-STRUCTURE", LayerItemKind::Structure));
        if (const XmlNode* reference = Child(facts.dataObject, "ENV-DATA-DESC-REF"))
            return ChildrenOf(reference);
        return ChildrenOf(Child(facts.dataObject, "ENV-DATA-DESC-SNREF"));
    }
    // No key is known here, so the empty key picks the structure of DEFAULT-CASE, or null without
    // one. Going through `ListByKey` makes this the same list that a later lookup ending in the
    // default case returns.
    if (kind == LayerItemKind::Mux)
        return ListByKey(std::string());
    if (kind == LayerItemKind::EnvDataDesc) {
        NamedList* list = m_project.Store().Make<NamedList>();
        // Inline ENV-DATA come first and referenced ones after them, which matters for names that
        // occur twice, as the list is filled in this order. References that do not resolve are
        // dropped.
        std::vector<const XmlNode*> datas = ElementsAt(facts.dataObject, "ENV-DATAS/ENV-DATA");
        for (const XmlNode* reference : ElementsAt(facts.dataObject, "ENV-DATA-REFS/ENV-DATA-REF"))
            if (const XmlNode* data = scope.ResolveId(reference))
                datas.push_back(data);
        list->Reserve(datas.size());
        for (const XmlNode* data : datas) {
            ParameterElement* element = For(m_project, m_layer, data, ParameterSource::Group);
            list->AddKept(element->ShortName(), element);
        }
        return list->Empty() ? nullptr : list;
    }
    return nullptr;
}

OdxNamedList* ParameterElement::GetTableStructParamList()
{
    m_tableRowsOnce.Call([this] { m_tableRows = BuildTableRows(); });
    return m_tableRows;
}

// One element per table row, in table order; null without a table or without rows.
NamedList* ParameterElement::BuildTableRows()
{
    const Facts& facts = Read();
    if (!facts.table)
        return nullptr;
    const DataScope scope(m_project.Database(), m_layer);
    NamedList* list = m_project.Store().Make<NamedList>();
    for (const XmlNode* row : scope.TableRows(facts.table)) {
        // A row of a data object is a value; one of a structure (or of nothing) a group.
        const XmlNode* reference = DataObjectPropReference(row);
        const bool structured = Child(row, "STRUCTURE-REF") || Child(row, "STRUCTURE-SNREF");
        ParameterElement* element = structured || !reference
                                        ? For(m_project, m_layer, row, ParameterSource::Group)
                                        : For(m_project, m_layer, reference, ParameterSource::DataObjectUse);
        list->AddKept(element->ShortName(), element);
    }
    return list->Empty() ? nullptr : list;
}

// Finds the node whose children belong to a key: a structure, or for a table row possibly a
// reference element, which `ChildrenOf` accepts as well. The first match in document order wins. A
// table has no fallback, while a mux falls back to DEFAULT-CASE.
const XmlNode* ParameterElement::SelectByKey(const std::string& key)
{
    const Facts& facts = Read();
    const DataScope scope(m_project.Database(), m_layer);
    if (facts.table) {
        for (const XmlNode* row : scope.TableRows(facts.table)) {
            if (!SameKey(key, ChildText(row, "KEY")))
                continue;
            if (Child(row, "STRUCTURE-REF") || Child(row, "STRUCTURE-SNREF"))
                return scope.Referenced(row, "STRUCTURE", LayerItemKind::Structure);
            return DataObjectPropReference(row);
        }
        return nullptr;
    }
    if (!IsDataObject(facts.dataObject, LayerItemKind::Mux))
        return nullptr;
    for (const XmlNode* muxCase : ElementsAt(facts.dataObject, "CASES/CASE"))
        if (!key.empty() && CaseHolds(muxCase, key))
            return scope.Referenced(muxCase, "STRUCTURE", LayerItemKind::Structure);
    const XmlNode* defaultCase = Child(facts.dataObject, "DEFAULT-CASE");
    return defaultCase ? scope.Referenced(defaultCase, "STRUCTURE", LayerItemKind::Structure) : nullptr;
}

// The map is keyed by the selected node, not by the key text: if a CASE spans 1 to 5, keys 2 and 4
// yield the very same list. Null lists are remembered too.
OdxNamedList* ParameterElement::ListByKey(const std::string& key)
{
    Selection& selection = Selected();
    // Held from selection to insertion, so two threads asking for the same structure cannot both
    // build a list. Nothing called under it may come back to `ListByKey`, as the mutex is not
    // recursive.
    std::lock_guard<std::mutex> lock(selection.mutex);
    const XmlNode* owner = SelectByKey(key);
    if (!owner)
        return nullptr;
    const auto found = selection.byKey.find(owner);
    if (found != selection.byKey.end())
        return found->second;
    NamedList* list = ChildrenOf(owner);
    selection.byKey.emplace(owner, list);
    return list;
}

OdxNamedList* ParameterElement::GetStructureByKey(ValueText* key)
{
    if (!key)
        return nullptr;
    // The caller's buffer may be filled to the end without a NUL, so the length is bounded by the
    // array size.
    return ListByKey(std::string(key->text, strnlen(key->text, sizeof key->text)));
}

// Unlike `GetStructureByKey`, the text has no known size here and must end in a NUL.
OdxNamedList* ParameterElement::GetParameterListByKey(char* key)
{
    return key ? ListByKey(std::string(key)) : nullptr;
}

OdxTableElement* ParameterElement::GetTable() { return TableOf(m_project, m_layer, Read().table); }

OdxParameterElement* ParameterElement::GetTableKeyParam()
{
    const Facts& facts = Read();
    if (facts.parameterType != kParamTableStruct || !facts.tableKey)
        return nullptr;
    return For(m_project, m_layer, facts.tableKey, ParameterSource::Param);
}

// The parameter whose value steers the data object: a mux's switch key, the item count of a
// dynamic length field, or the end marker of an endmarker field. For other objects `reference`
// stays null and so does the result.
OdxParameterElement* ParameterElement::GetKeyParam()
{
    const Facts& facts = Read();
    const XmlNode* reference = nullptr;
    if (IsDataObject(facts.dataObject, LayerItemKind::Mux))
        reference = DataObjectPropReference(Child(facts.dataObject, "SWITCH-KEY"));
    else if (IsDataObject(facts.dataObject, LayerItemKind::DynamicLengthField))
        reference = DataObjectPropReference(Child(facts.dataObject, "DETERMINE-NUMBER-OF-ITEMS"));
    else if (IsDataObject(facts.dataObject, LayerItemKind::DynamicEndmarkerField)) {
        // ODX 2.2 names the end-marker DOP DYN-END-DOP-REF, ODX 2.0 DATA-OBJECT-PROP-REF.
        reference = Child(facts.dataObject, "DYN-END-DOP-REF");
        if (!reference)
            reference = Child(facts.dataObject, "DATA-OBJECT-PROP-REF");
    }
    return For(m_project, m_layer, reference, ParameterSource::DataObjectUse);
}

OdxUnitElement* ParameterElement::GetUnit()
{
    m_unitOnce.Call([this] {
        const Facts& facts = Read();
        // Only a simple DATA-OBJECT-PROP is asked for a unit; in the other cases `m_unit` stays as
        // it was, and the once-flag keeps that answer.
        if (IsComplex() || !IsDataObject(facts.dataObject, LayerItemKind::DataObjectProp))
            return;
        if (const XmlNode* reference = Child(facts.dataObject, "UNIT-REF"))
            m_unit = UnitElement::For(m_project, m_layer,
                                      DataScope(m_project.Database(), m_layer).ResolveId(reference));
    });
    return m_unit;
}

OdxConstraintElement* ParameterElement::GetInternalConstraint()
{
    const Facts& facts = Read();
    if (!IsDataObject(facts.dataObject, LayerItemKind::DataObjectProp))
        return nullptr;
    // Internal limits apply to coded values, so they are read with the base type of the
    // DIAG-CODED-TYPE, while `GetPhysicalConstraint` uses the physical one.
    return ConstraintOf(m_project, Child(facts.dataObject, "INTERNAL-CONSTR"),
                        ReadCodedLengths(Child(facts.dataObject, "DIAG-CODED-TYPE")).baseDataType);
}

OdxConstraintElement* ParameterElement::GetPhysicalConstraint()
{
    const Facts& facts = Read();
    if (!IsDataObject(facts.dataObject, LayerItemKind::DataObjectProp))
        return nullptr;
    return ConstraintOf(m_project, Child(facts.dataObject, "PHYS-CONSTR"),
                        BaseDataTypeCode(ReadPhysicalType(facts.dataObject).baseDataType));
}

OdxIndexedList* ParameterElement::GetTextTableElementList()
{
    const Facts& facts = Read();
    return facts.dataType == kDataTextTable ? TextTableListOf(m_project, facts.dataObject) : nullptr;
}

void ParameterElement::GetSystemParameterName(char* name)
{
    // Parameters of other kinds get an empty name, so the caller's buffer is written in either
    // case.
    CopyCut(Read().parameterType == kParamSystem ? Attribute(m_node, "SYSPARAM") : std::string(), name,
            kElementTextBytes);
}

OdxElementNode* ParameterElement::GetXmlElement()
{
    // One TinyXML copy per data object, shared by every parameter of it.
    const XmlNode* dataObject = DataObjectNode();
    if (!dataObject)
        return nullptr;
    // The layer is null in this cache request because the copy depends on the node alone, so all
    // layers share it. The caller gets a borrowed pointer and must not delete it.
    const TinyXmlCopy* copy = m_project.ElementFor<TinyXmlCopy>(
        nullptr, dataObject, [&] { return m_project.Store().New<TinyXmlCopy>(TinyXmlCopy{ToTinyXml(*dataObject)}); });
    return copy->element.get();
}

// Gives a TABLE-STRUCT the ID of its TABLE-KEY, and a TABLE-KEY or LENGTH-KEY its own ID, so equal
// texts tie a struct to its key. Other kinds give an empty text.
std::string ParameterElement::GetLookupText()
{
    const Facts& facts = Read();
    switch (facts.parameterType) {
    case kParamTableStruct:
        // The ID as written in the reference is preferred; the ID of the key already found serves
        // when the struct names its key in another way.
        if (const XmlNode* reference = Child(m_node, "TABLE-KEY-REF"))
            return Attribute(reference, "ID-REF");
        return facts.tableKey ? Attribute(facts.tableKey, "ID") : std::string();
    case kParamTableKey:
    case kParamLengthKey:
        return Attribute(m_node, "ID");
    default:
        return std::string();
    }
}

std::int32_t ParameterElement::PassThroughD(char* text)
{
    if (text)
        text[0] = '\0';
    return 0;
}

}  // namespace engine
