// The parameter element of one ODX PARAM seen from one diagnostic layer: its kind, position,
// data type and data object, its children (structures, fields, multiplexer cases, table rows,
// environment data) and its unit and constraints. Elements are made lazily and kept in the
// project's element cache: the same pointer for the same (layer, node) on every call. What an
// element reads from the data is read once, on first use; its lists are built on first request.
#ifndef MCD_ENGINE_PARAMETERELEMENT_H
#define MCD_ENGINE_PARAMETERELEMENT_H

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/NamedElement.h"
#include "engine/OnceFlag.h"
#include "engine/XmlNode.h"
#include "engine/api/OdxElements.h"

namespace engine {

class LoadedProject;
class DiagLayer;
class NamedList;
class ParameterElement;

// The parameter element of the PARAM element `param` as seen from the location of `layer`;
// the same pointer for the same (layer, param) on every call; never null for a PARAM.
ParameterElement* ParameterOf(LoadedProject& project, const DiagLayer& layer, const XmlNode* param);

// The UNIT-GROUPs visible to the layer as a named list of OdxUnitGroupElement, or null.
OdxNamedList* UnitGroupListOf(LoadedProject& project, const DiagLayer& layer);

// The parameter-type codes.
enum ParameterTypeCode : std::uint32_t {
    kParamValue = 0x7001,
    kParamReserved = 0x7002,
    kParamCodedConst = 0x7003,
    kParamPhysConst = 0x7004,
    kParamLengthKey = 0x7005,
    kParamMatchingRequest = 0x7006,
    kParamSystem = 0x7007,
    kParamDynamic = 0x7008,
    kParamTableKey = 0x7009,
    kParamTableStruct = 0x7010,
    kParamTableEntry = 0x7011,
    kParamNrcConst = 0x7013,
};

// What a parameter element stands for.
enum class ParameterSource {
    // A PARAM element.
    Param,
    // A reference to a data object that has a place of its own but no PARAM: the switch key of
    // a MUX, the number of items of a DYNAMIC-LENGTH-FIELD, the end marker of a
    // DYNAMIC-ENDMARKER-FIELD, the DOP of a TABLE-ROW, the ENV-DATA-DESC of a field. The node is
    // the reference element; its parent gives the position. A VALUE parameter.
    DataObjectUse,
    // A named group of PARAMs: an ENV-DATA of an ENV-DATA-DESC, a TABLE-ROW with a structure.
    // A structure parameter (data type 17).
    Group,
};

class ParameterElement final : public NamedElement<OdxParameterElement> {
public:
    ParameterElement(LoadedProject& project, const DiagLayer& layer, const XmlNode* node,
                     ParameterSource source, ElementTexts texts);

    // The element of that node seen from `layer`: the same on every call; null for null.
    static ParameterElement* For(LoadedProject& project, const DiagLayer& layer, const XmlNode* node,
                                 ParameterSource source);
    // The element of a PARAM whose SHORT-NAME, LONG-NAME and DESC the caller has read: the same
    // as For(project, layer, param, ParameterSource::Param).
    static ParameterElement* For(LoadedProject& project, const DiagLayer& layer, const XmlNode* param,
                                 ElementTexts texts);

    std::int32_t GetBitLength() override;
    std::int32_t GetBitPosition() override;
    std::int32_t GetBytePosition() override;
    std::int32_t GetDecimalPlaces() override;
    std::int32_t GetMaxLength() override;
    std::int32_t GetMinLength() override;
    std::int32_t GetRadix() override;
    std::uint32_t GetDataType() override;
    std::uint32_t GetParameterType() override;
    // Row keys of a TABLE-KEY or TABLE-STRUCT, LOWER-LIMITs of a MUX's cases; else none.
    std::uint32_t GetKeyCount() override;
    bool IsComplex() override;
    void GetDefaultValue(ValueText* value) override;
    void GetCodedDefaultValue(ValueText* value) override;
    void GetDefaultValueLong(LongValueText* value) override;
    void GetKeys(ValueTextArray* keys) override;
    OdxNamedList* GetParameterList() override;
    // The rows of the table of a TABLE-KEY or TABLE-STRUCT, each as a parameter.
    OdxNamedList* GetTableStructParamList() override;
    OdxNamedList* GetStructureByKey(ValueText* key) override;
    OdxNamedList* GetParameterListByKey(char* key) override;
    // The table of a TABLE-KEY or TABLE-STRUCT (LayerCollections.h); null otherwise.
    OdxTableElement* GetTable() override;
    OdxParameterElement* GetTableKeyParam() override;
    OdxParameterElement* GetKeyParam() override;
    OdxUnitElement* GetUnit() override;
    OdxConstraintElement* GetInternalConstraint() override;
    OdxConstraintElement* GetPhysicalConstraint() override;
    OdxIndexedList* GetTextTableElementList() override;
    void GetSystemParameterName(char* name) override;
    OdxElementNode* GetXmlElement() override;
    // The node of the parameter's data object (not of a DTC-DOP), or null.
    const XmlNode* DataObjectNode() { return Read().xmlElement; }
    std::string GetLookupText() override;

    // No meaning to the system: 0 (D writes an empty text).
    std::int32_t PassThroughA() override { return 0; }
    std::int32_t PassThroughB() override { return 0; }
    std::int32_t PassThroughC() override { return 0; }
    std::int32_t PassThroughD(char* text) override;
    std::int32_t PassThroughE() override { return 0; }

private:
    // What the element reads from the data, once: numbers and nodes only; texts that are
    // rarely asked are read when asked.
    struct Facts {
        std::uint32_t parameterType = kParamValue;
        std::uint32_t dataType = 255;
        std::int32_t bytePosition = -1;
        std::int32_t bitPosition = 0;
        std::int32_t bitLength = -1;
        std::int32_t minLength = -1;
        std::int32_t maxLength = -1;
        std::int32_t decimalPlaces = -1;
        std::int32_t radix = 10;
        const XmlNode* dataObject = nullptr;  // the DOP-BASE the parameter resolves to
        const XmlNode* xmlElement = nullptr;  // handed out: the data object, not a DTC-DOP
        const XmlNode* table = nullptr;       // TABLE-KEY, TABLE-STRUCT: the TABLE
        const XmlNode* tableKey = nullptr;    // TABLE-STRUCT: the TABLE-KEY PARAM
    };
    // The default value texts, read on first request; null when both are empty.
    struct Defaults {
        std::string physical;
        std::string coded;
    };
    // The keys of the rows or cases, made on first request.
    struct KeyList {
        std::vector<std::string> texts;
        std::int32_t type = 255;
    };
    // The lists selected by key so far, made on first selection.
    struct Selection {
        std::mutex mutex;
        std::map<const XmlNode*, NamedList*> byKey;
    };

    const Facts& Read();
    void ReadParam(Facts& facts) const;
    void ReadDataObjectUse(Facts& facts) const;
    void ReadGroup(Facts& facts) const;
    void ReadDataObject(Facts& facts) const;
    const Defaults* ReadDefaults();
    void WriteDefault(bool coded, std::int32_t& type, char* text, std::size_t bytes);

    // The element that selects the children for a key: a STRUCTURE, or a reference to a DOP.
    const XmlNode* SelectByKey(const std::string& key);
    OdxNamedList* ListByKey(const std::string& key);
    // The list of an owner of children: a STRUCTURE's or ENV-DATA's PARAMs, or the one
    // parameter of a data object reference; null when empty.
    NamedList* ChildrenOf(const XmlNode* owner);
    OdxNamedList* BuildParameterList();
    NamedList* BuildTableRows();
    const KeyList& Keys();
    Selection& Selected();

    LoadedProject& m_project;
    const DiagLayer& m_layer;
    const XmlNode* m_node;
    const ParameterSource m_source;

    OnceFlag m_factsOnce;
    OnceFlag m_defaultsOnce;
    OnceFlag m_parameterListOnce;
    OnceFlag m_tableRowsOnce;
    OnceFlag m_unitOnce;
    OnceFlag m_keysOnce;
    OnceFlag m_selectionOnce;
    Facts m_facts;
    std::unique_ptr<const Defaults> m_defaults;
    OdxNamedList* m_parameterList = nullptr;
    OdxNamedList* m_tableRows = nullptr;
    OdxUnitElement* m_unit = nullptr;
    std::unique_ptr<const KeyList> m_keys;
    std::unique_ptr<Selection> m_selection;
};

}  // namespace engine

#endif
