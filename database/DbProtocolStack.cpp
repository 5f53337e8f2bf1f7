#include "database/DbProtocolStack.h"

#include <algorithm>
#include <memory>

#include "database/DbLazyChild.h"
#include "database/DbParameter.h"
#include "database/DbUnit.h"
#include "system/TextHelpers.h"

namespace {

// A name operation of this family: the empty text without an engine element, and engine
// failures swallowed.
template <class Element, class Call>
void QuietNameOperation(Element* element, char* text, Call&& call)
{
    if (!text)
        return;
    if (!element) {
        text[0] = '\0';
        return;
    }
    try {
        call(*element);
    } catch (...) {
    }
}


// A kept child that answers null for every failure, a missing engine object included.
template <class Child, class AskEngine, class Configure = lazychild::NoConfigure>
Child* QuietLazyChild(LazyChild<Child>& member, AskEngine&& askEngine, Configure&& configure = Configure())
{
    try {
        return GetLazyChild(member, "", MissingChild::kNull, askEngine, configure);
    } catch (...) {
        return nullptr;
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// CMCDDbProtocolStack

CMCDDbProtocolStack::CMCDDbProtocolStack() = default;
CMCDDbProtocolStack::~CMCDDbProtocolStack() = default;

void CMCDDbProtocolStack::GetDescription(char* description)
{
    QuietNameOperation(m_element, description,
                       [&](OdxProtocolStackElement& element) { element.GetDescription(description); });
}

void CMCDDbProtocolStack::GetLongName(char* longName)
{
    QuietNameOperation(m_element, longName, [&](OdxProtocolStackElement& element) { element.GetLongName(longName); });
}

void CMCDDbProtocolStack::GetShortName(char* shortName)
{
    QuietNameOperation(m_element, shortName,
                       [&](OdxProtocolStackElement& element) { element.GetShortName(shortName); });
}

std::int32_t CMCDDbProtocolStack::PassThroughA()
{
    if (!m_element)
        return 0;
    return OrFallback<std::int32_t>(0, [this] { return m_element->PassThroughA(); });
}

asam::IMCDDbProtocolParameters* CMCDDbProtocolStack::GetDbProtocolParameters()
{
    boost::mutex::scoped_lock lock(m_mutex);
    return QuietLazyChild(
        m_parameters, [this]() -> OdxNamedList* { return m_element ? m_element->GetProtocolParameterList() : nullptr; },
        [this](CMCDDbProtocolParameters& parameters) { parameters.SetItemContext(m_mediator); });
}

// ---------------------------------------------------------------------------------------------
// CMCDDbProtocolParameter

CMCDDbProtocolParameter::CMCDDbProtocolParameter() = default;
CMCDDbProtocolParameter::~CMCDDbProtocolParameter() = default;

OdxParameterElement& CMCDDbProtocolParameter::Engine() const
{
    if (!m_element)
        throw mcderr::Failure();
    return *m_element;
}

void CMCDDbProtocolParameter::GetDescription(char* description)
{
    QuietNameOperation(m_element, description,
                       [&](OdxParameterElement& element) { element.GetDescription(description); });
}

void CMCDDbProtocolParameter::GetLongName(char* longName)
{
    QuietNameOperation(m_element, longName, [&](OdxParameterElement& element) { element.GetLongName(longName); });
}

void CMCDDbProtocolParameter::GetShortName(char* shortName)
{
    QuietNameOperation(m_element, shortName, [&](OdxParameterElement& element) { element.GetShortName(shortName); });
}

std::int32_t CMCDDbProtocolParameter::GetBitLength()
{
    return OrFallback<std::int32_t>(-1, [this] { return Engine().GetBitLength(); });
}

std::int32_t CMCDDbProtocolParameter::GetBitPosition()
{
    return OrFallback<std::int32_t>(-1, [this] { return Engine().GetBitPosition(); });
}

std::int32_t CMCDDbProtocolParameter::PassThroughA()
{
    return OrFallback<std::int32_t>(-1, [this] { return Engine().PassThroughA(); });
}

std::int32_t CMCDDbProtocolParameter::GetBytePosition()
{
    return OrFallback<std::int32_t>(-1, [this] { return Engine().GetBytePosition(); });
}

void CMCDDbProtocolParameter::GetCodedDefaultValue(ValueText* value)
{
    if (value)
        ClearValueText(*value);
}

std::uint32_t CMCDDbProtocolParameter::GetDataType()
{
    try {
        return Engine().GetDataType();
    } catch (...) {
        return 0;
    }
}

asam::IMCDDbParameters* CMCDDbProtocolParameter::GetDbParameters()
{
    return QuietLazyChild(m_children, [this] { return Engine().GetParameterList(); },
                          OwnedCollectionSetup<asam::IMCDObject, CDataMediator>{this, m_mediator});
}

asam::IMCDDbTable* CMCDDbProtocolParameter::GetDbTable() { return nullptr; }

asam::IMCDDbParameter* CMCDDbProtocolParameter::GetDbTableKeyParam() { return nullptr; }

asam::IMCDDbParameters* CMCDDbProtocolParameter::GetDbTableStructParams() { return nullptr; }

asam::IMCDDbUnit* CMCDDbProtocolParameter::GetDbUnit()
{
    return QuietLazyChild(m_unit, [this]() -> OdxUnitElement* {
        if (Engine().IsComplex())
            return nullptr;
        return Engine().GetUnit();
    });
}

std::int32_t CMCDDbProtocolParameter::GetDecimalPlaces()
{
    return OrFallback<std::int32_t>(0, [this] {
        const std::uint32_t dataType = Engine().GetDataType();
        if ((dataType != 4 && dataType != 5) || Engine().GetDecimalPlaces() < 0)
            return 0;
        return Engine().GetDecimalPlaces();
    });
}

void CMCDDbProtocolParameter::GetDefaultValue(ValueText* value)
{
    if (!value)
        return;
    try {
        ValueText fresh{};
        Engine().GetDefaultValue(&fresh);
        CopyValueText(fresh, *value);
    } catch (...) {
        value->text[0] = '\0';
    }
}

void CMCDDbProtocolParameter::GetDefaultValueLong(LongValueText* value)
{
    if (!value)
        return;
    try {
        auto fresh = std::make_unique<LongValueText>();
        Engine().GetDefaultValueLong(fresh.get());
        CopyLongValueText(*fresh, *value);
    } catch (...) {
        value->text[0] = '\0';
    }
}

asam::IMCDConstraint* CMCDDbProtocolParameter::GetInternalConstraint() { return nullptr; }

std::uint32_t CMCDDbProtocolParameter::GetKeyCount() { return 0; }

void CMCDDbProtocolParameter::GetKeys(KeyList* keys)
{
    if (keys)
        keys->count = 0;
}

std::int32_t CMCDDbProtocolParameter::GetMaxLength()
{
    return OrFallback<std::int32_t>(0, [this] { return std::max(Engine().GetMaxLength(), 0); });
}

std::int32_t CMCDDbProtocolParameter::GetMinLength()
{
    return OrFallback<std::int32_t>(0, [this] { return std::max(Engine().GetMinLength(), 0); });
}

std::uint32_t CMCDDbProtocolParameter::GetParameterType()
{
    return m_element ? m_element->GetParameterType() : 0;
}

asam::IMCDConstraint* CMCDDbProtocolParameter::GetPhysicalConstraint() { return nullptr; }

std::int32_t CMCDDbProtocolParameter::GetRadix()
{
    return OrFallback<std::int32_t>(10, [this] { return Engine().GetRadix(); });
}

std::int32_t CMCDDbProtocolParameter::PassThroughB() { return m_element ? m_element->PassThroughB() : 0; }

asam::IMCDDbParameters* CMCDDbProtocolParameter::GetStructureByKey(const ValueText*) { return nullptr; }

void CMCDDbProtocolParameter::GetSystemParameterName(char* name) { CopyName(name, std::string()); }

asam::IMCDTextTableElements* CMCDDbProtocolParameter::GetTextTableElements() { return nullptr; }

bool CMCDDbProtocolParameter::IsComplex() { return m_element ? m_element->IsComplex() : false; }

std::int32_t CMCDDbProtocolParameter::PassThroughC() { return m_element ? m_element->PassThroughC() : 0; }

std::int32_t CMCDDbProtocolParameter::PassThroughD(char* text) { return m_element ? m_element->PassThroughD(text) : 0; }

std::int32_t CMCDDbProtocolParameter::PassThroughE() { return m_element ? m_element->PassThroughE() : 0; }

asam::IMCDDbParameter* CMCDDbProtocolParameter::GetKeyParam() { return nullptr; }

void CMCDDbProtocolParameter::GetCodingDescription(char* description)
{
    CopyText(description, 1, std::string());
}

asam::IMCDDbRequestParameter* CMCDDbProtocolParameter::GetLengthKey() { return nullptr; }

bool CMCDDbProtocolParameter::PassThroughF() { return false; }
