// The element kinds of the ODX engine, as the system calls them. Every kind derives from
// `OdxElement`; lists hand out `OdxElement*`, which the caller casts with `OdxKind<Kind>`.
// A new kind is one class here (and its implementation in the engine). Operations named
// `PassThrough*` have no meaning to the system, which only forwards them.
//
// Texts are written NUL-terminated into the caller's buffer in the platform's ANSI code page:
// names and descriptions at most 124 bytes, validity texts 999, text-table texts 254, value
// texts 259, table keys 255. A null list means an empty or absent one.
#ifndef MCD_ENGINE_API_ODXELEMENTS_H
#define MCD_ENGINE_API_ODXELEMENTS_H

#include <cstdint>
#include <string>

#include "OdxExport.h"
#include "OdxLists.h"
#include "interface/MCDTypes.h"

class TiXmlElement;
typedef TiXmlElement OdxElementNode;

class ODX_API OdxElement {
public:
    virtual ~OdxElement() = default;
    virtual std::int32_t GetDescription(char* text) = 0;
    virtual void GetLongName(char* text) = 0;
    virtual void GetShortName(char* text) = 0;
};

class OdxLocationElement;
class OdxProtocolStackElement;
class OdxRequestElement;
class OdxParameterElement;
class OdxUnitElement;
class OdxConstraintElement;
class OdxIntervalElement;
class OdxTableElement;

class ODX_API OdxVehicleInfoElement : public OdxElement {
public:
    virtual OdxNamedList* GetLogicalLinkList() = 0;
    virtual std::int32_t PassThroughA() = 0;
};

class ODX_API OdxLogicalLinkElement : public OdxElement {
public:
    // The layer the link leads to; never null for a link of ours.
    virtual OdxLocationElement* GetLocation() = 0;
    virtual OdxProtocolStackElement* GetProtocolStack() = 0;
    // Any diagnostic layer of that short name, or null.
    virtual OdxLocationElement* GetLocationByName(const std::string& name) = 0;
    virtual std::int32_t PassThroughA() = 0;
    virtual std::int32_t PassThroughB() = 0;
};

// One diagnostic layer with everything it inherits.
class ODX_API OdxLocationElement : public OdxElement {
public:
    virtual OdxNamedList* GetAdditionalAudienceList() = 0;
    virtual OdxNamedList* GetDataPrimitiveList() = 0;
    virtual OdxNamedList* GetDiagComPrimitiveList() = 0;
    virtual OdxNamedList* GetEcuStateChartList() = 0;
    virtual OdxNamedList* GetFaultMemoryList() = 0;
    virtual OdxNamedList* GetFunctionalClassList() = 0;
    virtual OdxNamedList* GetProtocolStackList() = 0;
    virtual OdxNamedList* GetTableList() = 0;
    virtual OdxNamedList* GetUnitGroupList() = 0;
    virtual std::int32_t PassThroughA() = 0;
    virtual std::int32_t PassThroughB() = 0;
    virtual std::int32_t PassThroughC() = 0;
};

// Response list kinds of GetResponseListByType.
enum : std::int32_t {
    kOdxPositiveResponse = 0x6F01,
    kOdxNegativeResponse = 0x6F02,
    kOdxGlobalNegativeResponse = 0x6F03,
};

class ODX_API OdxDiagComPrimitiveElement : public OdxElement {
public:
    // Key texts identify a list's content: equal keys, equal lists; never empty.
    virtual std::string GetEcuStateTransitionListKey(const std::string& semantic) = 0;
    virtual OdxNamedList* GetEcuStateTransitionList(const std::string& semantic) = 0;
    virtual std::string GetPreConditionStateListKey(const std::string& semantic) = 0;
    virtual OdxNamedList* GetPreConditionStateList(const std::string& semantic) = 0;
    virtual std::string GetFunctionalClassListKey() = 0;
    virtual OdxNamedList* GetFunctionalClassList() = 0;
    virtual OdxRequestElement* GetRequest() = 0;
    // Positive responses, then negative ones, then the layer's global negative responses.
    virtual OdxNamedList* GetResponseList() = 0;
    virtual OdxNamedList* GetResponseListByType(std::int32_t type) = 0;
    virtual std::int32_t PassThroughA() = 0;
    virtual std::int32_t PassThroughB() = 0;
    virtual std::int32_t PassThroughC() = 0;
    virtual std::int32_t PassThroughD() = 0;
};

class ODX_API OdxRequestElement : public OdxElement {
public:
    virtual OdxNamedList* GetRequestParameterList() = 0;
    // The request's PDU from its constant parameters, in hexadecimal text.
    virtual void GetDefaultPdu(ValueText* pdu) = 0;
    virtual std::int32_t PassThroughA() = 0;
    virtual std::int32_t PassThroughB() = 0;
    virtual std::int32_t PassThroughC() = 0;
    virtual std::int32_t PassThroughD() = 0;
    virtual std::int32_t PassThroughE() = 0;
};

class ODX_API OdxResponseElement : public OdxElement {
public:
    virtual OdxNamedList* GetResponseParameterList() = 0;
    virtual std::int32_t PassThroughA() = 0;
    virtual std::int32_t PassThroughB() = 0;
};

// The parameter of one request, response, structure, field item, case, table row or
// environment data, as seen from one location.
class ODX_API OdxParameterElement : public OdxElement {
public:
    virtual std::int32_t GetBitLength() = 0;
    virtual std::int32_t GetBitPosition() = 0;  // 0 when absent
    virtual std::int32_t PassThroughA() = 0;
    virtual std::int32_t GetBytePosition() = 0;  // -1 when absent
    virtual std::int32_t GetDecimalPlaces() = 0;  // negative: none
    virtual std::int32_t GetMaxLength() = 0;      // negative: none
    virtual std::int32_t GetMinLength() = 0;      // negative: none
    virtual std::int32_t GetRadix() = 0;
    virtual std::uint32_t GetDataType() = 0;
    virtual std::uint32_t GetParameterType() = 0;
    virtual std::uint32_t GetKeyCount() = 0;
    virtual bool IsComplex() = 0;
    virtual std::int32_t PassThroughB() = 0;
    virtual void GetDefaultValue(ValueText* value) = 0;
    virtual void GetCodedDefaultValue(ValueText* value) = 0;
    virtual void GetDefaultValueLong(LongValueText* value) = 0;
    // Fills count (at most GetKeyCount()) and the entries.
    virtual void GetKeys(ValueTextArray* keys) = 0;
    virtual OdxNamedList* GetParameterList() = 0;
    virtual OdxNamedList* GetTableStructParamList() = 0;
    virtual OdxNamedList* GetStructureByKey(ValueText* key) = 0;
    virtual OdxNamedList* GetParameterListByKey(char* key) = 0;
    virtual OdxTableElement* GetTable() = 0;
    virtual OdxParameterElement* GetTableKeyParam() = 0;
    virtual OdxParameterElement* GetKeyParam() = 0;
    virtual OdxUnitElement* GetUnit() = 0;
    virtual OdxConstraintElement* GetInternalConstraint() = 0;
    virtual OdxConstraintElement* GetPhysicalConstraint() = 0;
    virtual OdxIndexedList* GetTextTableElementList() = 0;
    virtual void GetSystemParameterName(char* name) = 0;
    // The ODX element of the parameter's data object, or null; lives with the service.
    virtual OdxElementNode* GetXmlElement() = 0;
    // The text that ties a value source to its target.
    virtual std::string GetLookupText() = 0;
    virtual std::int32_t PassThroughC() = 0;
    virtual std::int32_t PassThroughD(char* text) = 0;
    virtual std::int32_t PassThroughE() = 0;
};

class ODX_API OdxRequestParameterElement : public OdxElement {
public:
    virtual OdxParameterElement* GetParameter() = 0;  // never null
    virtual OdxRequestParameterElement* GetLengthKey() = 0;
    virtual bool PassThroughF() = 0;
};

// A count and at most 100 constant values of a response parameter, owned by the engine.
struct OdxNrcConstValues {
    std::int32_t count;
    ValueText* values;
};

class ODX_API OdxResponseParameterElement : public OdxElement {
public:
    virtual OdxParameterElement* GetParameter() = 0;  // never null
    virtual OdxResponseParameterElement* GetLengthKey() = 0;
    virtual OdxNrcConstValues* GetNrcConstValues() = 0;  // never null; count 0 when none
    virtual bool PassThroughF() = 0;
};

class ODX_API OdxProtocolStackElement : public OdxElement {
public:
    virtual OdxNamedList* GetProtocolParameterList() = 0;
    virtual std::int32_t PassThroughA() = 0;
};

class ODX_API OdxPhysicalDimensionElement : public OdxElement {
public:
    virtual std::int32_t GetExponent1() = 0;  // length
    virtual std::int32_t GetExponent2() = 0;  // mass
    virtual std::int32_t GetExponent3() = 0;  // time
    virtual std::int32_t GetExponent4() = 0;  // current
    virtual std::int32_t GetExponent5() = 0;  // temperature
    virtual std::int32_t GetExponent6() = 0;  // molar amount
    virtual std::int32_t GetExponent7() = 0;  // luminous intensity
};

class ODX_API OdxUnitElement : public OdxElement {
public:
    virtual OdxPhysicalDimensionElement* GetPhysicalDimension() = 0;
    virtual OdxNamedList* GetUnitGroupList() = 0;
    virtual void GetDisplayName(char* text) = 0;
    virtual double GetFactor() = 0;  // FACTOR-SI-TO-UNIT
    virtual double GetOffset() = 0;  // OFFSET-SI-TO-UNIT
};

class ODX_API OdxUnitGroupElement : public OdxElement {
public:
    virtual void GetCategory(char* text) = 0;
    virtual OdxNamedList* GetUnitList() = 0;
};

// Interval limit types.
enum : std::int32_t {
    kOdxLimitClosed = 0x6D02,
    kOdxLimitOpen = 0x6D01,
    kOdxLimitInfinite = 0x6D03,
};
// Validity of a scale constraint.
enum : std::int32_t {
    kOdxValid = 0x602,
    kOdxNotValid = 0x601,
    kOdxNotDefined = 0x603,
    kOdxNotAvailable = 0x604,
};

class ODX_API OdxIntervalElement : public OdxElement {
public:
    // Each fills type and text; an empty text means unbounded.
    virtual void GetLowerLimit(ValueText* limit) = 0;
    virtual void GetUpperLimit(ValueText* limit) = 0;
    virtual std::int32_t GetLowerLimitIntervalType() = 0;
    virtual std::int32_t GetUpperLimitIntervalType() = 0;
};

class ODX_API OdxConstraintElement : public OdxElement {
public:
    virtual OdxIntervalElement* GetInterval() = 0;
    virtual OdxIndexedList* GetScaleConstraintList() = 0;
};

class ODX_API OdxScaleConstraintElement : public OdxElement {
public:
    virtual OdxIntervalElement* GetInterval() = 0;
    virtual std::int32_t GetValidity() = 0;
    virtual void GetValidityText(char* text) = 0;
    virtual std::int32_t GetScaleInfo() = 0;
};

class ODX_API OdxTextTableElement : public OdxElement {
public:
    virtual OdxIntervalElement* GetInterval() = 0;
    // GetLongName writes the physical text (at most 254 bytes).
};

// The five audience flags: supplier, development, manufacturing, after-sales, after-market.
// Not an OdxElement: an audience has no names.
class ODX_API OdxAudienceElement {
public:
    virtual ~OdxAudienceElement() = default;
    virtual bool PassThroughA() = 0;
    virtual bool PassThroughB() = 0;
    virtual bool PassThroughC() = 0;
    virtual bool PassThroughD() = 0;
    virtual bool PassThroughE() = 0;
};

class ODX_API OdxAdditionalAudienceElement : public OdxElement {};

// A DIAG-SERVICE of the layer with its audiences.
class ODX_API OdxDataPrimitiveElement : public OdxElement {
public:
    virtual OdxDiagComPrimitiveElement* GetDiagComPrimitive() = 0;  // never null
    virtual OdxAudienceElement* GetAudience() = 0;                  // never null
    // The disabled additional audiences, and the enabled ones.
    virtual OdxNamedList* GetAdditionalAudienceList() = 0;
    virtual OdxNamedList* GetEnabledAdditionalAudienceList() = 0;
    virtual std::string GetText(std::int32_t a, std::int32_t b) = 0;
    virtual std::int32_t PassThroughE() = 0;
    virtual std::int32_t PassThroughF() = 0;
};

class ODX_API OdxFunctionalClassElement : public OdxElement {
public:
    virtual OdxNamedList* GetDataPrimitiveList() = 0;
    virtual std::string GetDataPrimitiveListKey() = 0;
};

class OdxEcuStateElement;

class ODX_API OdxEcuStateTransitionElement : public OdxElement {
public:
    virtual OdxEcuStateElement* GetSourceState() = 0;
    virtual OdxEcuStateElement* GetTargetState() = 0;
};

class ODX_API OdxEcuStateElement : public OdxElement {
public:
    // Null for a state without transitions.
    virtual OdxNamedList* GetEcuStateTransitionList() = 0;
};

// A STATE-CHART; the chart list's second names are the charts' SEMANTICs.
class ODX_API OdxEcuStateChartElement : public OdxElement {
public:
    // The primitives that refer to a transition of the chart.
    virtual OdxNamedList* GetStateTransitionPrimitiveList() = 0;
    virtual std::string GetStateTransitionPrimitiveListKey() = 0;
    virtual OdxNamedList* GetEcuStateList() = 0;
    virtual OdxNamedList* GetEcuStateTransitionList() = 0;
    virtual OdxEcuStateElement* GetStartState() = 0;
    virtual void GetSemantic(char* text) = 0;
};

class ODX_API OdxDiagTroubleCodeElement : public OdxElement {
public:
    virtual std::int32_t PassThroughA() = 0;
    virtual std::int32_t PassThroughB() = 0;
    virtual std::int32_t PassThroughC() = 0;
    virtual std::int32_t PassThroughD() = 0;
    virtual std::int32_t PassThroughE() = 0;
};

// One per DTC-DOP visible to the layer.
class ODX_API OdxFaultMemoryElement : public OdxElement {
public:
    virtual OdxDiagTroubleCodeElement* GetDiagTroubleCodeByNumber(std::uint32_t number) = 0;
    // The codes with TROUBLE-CODE from `from` to `to`; null when none.
    virtual OdxNamedList* GetDiagTroubleCodeList(std::uint32_t from, std::uint32_t to) = 0;
};

// A TABLE-ROW, answering the parameter operations for its structure.
class ODX_API OdxTableRowElement : public OdxParameterElement {
public:
    virtual OdxNamedList* GetEcuStateTransitionList(const std::string& semantic) = 0;
    virtual OdxNamedList* GetPreConditionStateList(const std::string& semantic) = 0;
    // Key texts of at most 999 and 9999 bytes; an empty key when there is no list.
    virtual void GetEcuStateTransitionListKey(const std::string& semantic, char* key) = 0;
    virtual void GetPreConditionStateListKey(const std::string& semantic, char* key) = 0;
    // The row's KEY (at most 255 bytes).
    virtual void GetKey(ValueText* key) = 0;
};

class ODX_API OdxTableElement : public OdxElement {
public:
    virtual OdxTableRowList* GetTableRowList() = 0;
    virtual std::string GetDiagComPrimitiveKey(const std::string& semantic) = 0;
    virtual OdxDiagComPrimitiveElement* GetDiagComPrimitiveByConnectorSemantic(const std::string& semantic) = 0;
    virtual std::string GetDiagComPrimitiveListKey() = 0;
    virtual OdxNamedList* GetDiagComPrimitiveList() = 0;
    virtual std::uint32_t GetKeyCount() = 0;
    // Fills count (at most GetKeyCount()) and the row keys (at most 255 bytes each).
    virtual void GetKeys(ValueTextArray* keys) = 0;
    virtual std::int32_t GetTableInfo() = 0;
};

#endif
