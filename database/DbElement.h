// The element wrapper every database class builds on: a borrowed engine element, the class's
// object type, and the three name operations, whose engine failures raise 0xD065.
#ifndef MCD_DATABASE_DBELEMENT_H
#define MCD_DATABASE_DBELEMENT_H

#include <utility>

#include "engine/api/OdxElements.h"
#include "interface/MCDTypes.h"
#include "system/ErrorRaise.h"

template <class Interface, class EngineElement, asam::mcd::MCDObjectType Type>
class DbElement : public Interface {
public:
    typedef EngineElement EngineType;

    asam::mcd::MCDObjectType GetObjectType() override { return Type; }

    void GetDescription(char* text) override
    {
        NameOperation("::GetDescription", [&] { m_element->GetDescription(text); });
    }
    void GetLongName(char* text) override
    {
        NameOperation("::GetLongName", [&] { m_element->GetLongName(text); });
    }
    void GetShortName(char* text) override
    {
        NameOperation("::GetShortName", [&] { m_element->GetShortName(text); });
    }

    // Set by the creator right after construction.
    void SetEngineElement(EngineElement* element) { m_element = element; }
    EngineElement* EngineElementOf() const { return m_element; }

protected:
    // Hands the call to the engine element and answers its result; engine exceptions reach the
    // caller unchanged. Without an element the operation raises 0xD065.
    template <class Call>
    auto ForwardToElement(const char* operation, Call&& call) -> decltype(call(std::declval<EngineElement&>()))
    {
        if (!m_element)
            RaiseError(asam::mcd::eDB_INTERFACE_REMOVED, mcderr::kProgramViolation, ErrorSite(*this, operation));
        return call(*m_element);
    }

    // The engine element inside an operation that reports its own error: without one the
    // operation fails as if the engine had.
    EngineElement& Element() const
    {
        if (!m_element)
            throw mcderr::Failure();
        return *m_element;
    }

    EngineElement* m_element = nullptr;

private:
    template <class Call>
    void NameOperation(const char* operation, Call&& call)
    {
        Guarded(asam::mcd::eDB_INTERFACE_REMOVED, mcderr::kProgramViolation, ErrorSite(*this, operation),
                [&] {
                    if (!m_element)
                        throw mcderr::Failure();
                    call();
                });
    }
};

#endif
