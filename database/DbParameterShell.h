// The shell of request and response parameters: names from their own engine element, every
// parameter operation handed to an inner `CMCDDbParameter` built when the shell is bound, and
// a kept length key. Engine element and data mediator are borrowed; the shell owns the rest,
// the inner parameter as its own member.
#ifndef MCD_DATABASE_DBPARAMETERSHELL_H
#define MCD_DATABASE_DBPARAMETERSHELL_H

#include <cstdint>

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>

#include "database/DbElement.h"
#include "database/DbLazyChild.h"
#include "database/DbParameter.h"

// Derived is the concrete shell class, which is also the class of its length key.
template <class Interface, class EngineElement, asam::mcd::MCDObjectType Type, class Derived>
class DbParameterShell : public DbElement<Interface, EngineElement, Type> {
public:
    // Set before the binding; the inner parameter and the length key receive it.
    void SetContext(CDataMediator* mediator) { m_mediator = mediator; }
    CDataMediator* Context() const { return m_mediator; }

    // The binding: the element, and the inner parameter over the element's parameter. Throws
    // when the element or its parameter is missing, so that the caller reports its own error.
    void SetEngineObject(EngineElement* element)
    {
        this->m_element = element;
        OdxParameterElement* parameter = element ? element->GetParameter() : nullptr;
        if (!parameter)
            throw mcderr::Failure();
        m_inner.SetEngineElement(parameter);
        m_inner.SetContext(m_mediator);
    }

    CMCDDbParameter* GetInnerParameter() { return &m_inner; }

    std::int32_t GetBitLength() override { return m_inner.GetBitLength(); }
    std::int32_t GetBitPosition() override { return m_inner.GetBitPosition(); }
    std::int32_t PassThroughA() override { return m_inner.PassThroughA(); }
    std::int32_t GetBytePosition() override { return m_inner.GetBytePosition(); }
    void GetCodedDefaultValue(ValueText* value) override { m_inner.GetCodedDefaultValue(value); }
    std::uint32_t GetDataType() override { return m_inner.GetDataType(); }
    asam::IMCDDbParameters* GetDbParameters() override { return m_inner.GetDbParameters(); }
    asam::IMCDDbTable* GetDbTable() override { return m_inner.GetDbTable(); }
    asam::IMCDDbParameter* GetDbTableKeyParam() override { return m_inner.GetDbTableKeyParam(); }
    asam::IMCDDbParameters* GetDbTableStructParams() override { return m_inner.GetDbTableStructParams(); }
    asam::IMCDDbUnit* GetDbUnit() override { return m_inner.GetDbUnit(); }
    std::int32_t GetDecimalPlaces() override { return m_inner.GetDecimalPlaces(); }
    void GetDefaultValue(ValueText* value) override { m_inner.GetDefaultValue(value); }
    void GetDefaultValueLong(LongValueText* value) override { m_inner.GetDefaultValueLong(value); }
    asam::IMCDConstraint* GetInternalConstraint() override { return m_inner.GetInternalConstraint(); }
    std::uint32_t GetKeyCount() override { return m_inner.GetKeyCount(); }
    void GetKeys(KeyList* keys) override { m_inner.GetKeys(keys); }
    std::int32_t GetMaxLength() override { return m_inner.GetMaxLength(); }
    std::int32_t GetMinLength() override { return m_inner.GetMinLength(); }
    std::uint32_t GetParameterType() override { return m_inner.GetParameterType(); }
    asam::IMCDConstraint* GetPhysicalConstraint() override { return m_inner.GetPhysicalConstraint(); }
    std::int32_t GetRadix() override { return m_inner.GetRadix(); }
    std::int32_t PassThroughB() override { return m_inner.PassThroughB(); }
    asam::IMCDDbParameters* GetStructureByKey(const ValueText* key) override
    {
        return m_inner.GetStructureByKey(key);
    }
    void GetSystemParameterName(char* name) override { m_inner.GetSystemParameterName(name); }
    asam::IMCDTextTableElements* GetTextTableElements() override { return m_inner.GetTextTableElements(); }
    bool IsComplex() override { return m_inner.IsComplex(); }
    std::int32_t PassThroughC() override { return m_inner.PassThroughC(); }
    std::int32_t PassThroughD(char* text) override { return m_inner.PassThroughD(text); }
    std::int32_t PassThroughE() override { return m_inner.PassThroughE(); }
    CMCDDbParameter* GetKeyParam() override { return m_inner.GetKeyParam(); }
    void GetCodingDescription(char* description) override { m_inner.GetCodingDescription(description); }

    // The parameter whose value gives this one's length; 0xE012 when the engine has none or
    // building it fails. Takes no lock.
    Interface* GetLengthKey() override
    {
        if (Derived* kept = m_lengthKey.get())
            return kept;
        return Guarded(asam::mcd::eDB_INFORMATION_NOT_AVAILABLE, mcderr::kDatabase,
                       ErrorSite(*this, "::GetLengthKey"), [this]() -> Interface* {
                           return m_lengthKey.GetOrBuild([this] {
                               if (!this->m_element)
                                   throw mcderr::Failure();
                               EngineElement* element = this->m_element->GetLengthKey();
                               if (!element)
                                   throw mcderr::Failure();
                               auto lengthKey = boost::make_shared<Derived>();
                               lengthKey->SetContext(m_mediator);
                               lengthKey->SetEngineObject(element);
                               return lengthKey;
                           });
                       });
    }

    bool PassThroughF() override
    {
        return this->ForwardToElement("::PassThroughF", [](EngineElement& e) { return e.PassThroughF(); });
    }

private:
    LazyChild<Derived> m_lengthKey;
    CMCDDbParameter m_inner;
    CDataMediator* m_mediator = nullptr;
};

#endif
