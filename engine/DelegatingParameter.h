// A parameter element that answers the parameter operations through another parameter element
// (the one that stands for its structure or data object), with names of its own. Without a
// delegate (a dangling reference) it answers as a parameter without data: no length, data
// type 255, empty values, no lists. The delegate belongs to the project's element cache.
#ifndef MCD_ENGINE_DELEGATINGPARAMETER_H
#define MCD_ENGINE_DELEGATINGPARAMETER_H

#include <cstdint>
#include <string>

#include "engine/DataObject.h"
#include "engine/NamedElement.h"
#include "engine/ParameterElement.h"
#include "engine/api/OdxElements.h"

namespace engine {

// Derived classes supply Delegate(); the overrides here test it and then call it again for the
// answer. An implementation must therefore tolerate repeated calls and must not turn null between
// the two. Arguments go to the delegate as they came, null pointers included: the null checks on
// output arguments here cover just the case without a delegate.
template <class Kind>
class DelegatingParameter : public NamedElement<Kind> {
public:
    explicit DelegatingParameter(ElementTexts texts) : NamedElement<Kind>(std::move(texts)) {}

    // Lengths, byte position and decimal places fall back to -1 because 0 would read as a real
    // value; the bit position falls back to 0.
    std::int32_t GetBitLength() override { return Delegate() ? Delegate()->GetBitLength() : -1; }
    std::int32_t GetBitPosition() override { return Delegate() ? Delegate()->GetBitPosition() : 0; }
    std::int32_t PassThroughA() override { return Delegate() ? Delegate()->PassThroughA() : 0; }
    std::int32_t GetBytePosition() override { return Delegate() ? Delegate()->GetBytePosition() : -1; }
    std::int32_t GetDecimalPlaces() override { return Delegate() ? Delegate()->GetDecimalPlaces() : -1; }
    std::int32_t GetMaxLength() override { return Delegate() ? Delegate()->GetMaxLength() : -1; }
    std::int32_t GetMinLength() override { return Delegate() ? Delegate()->GetMinLength() : -1; }
    // 10 is also the radix that PhysicalType holds when the document gives none.
    std::int32_t GetRadix() override { return Delegate() ? Delegate()->GetRadix() : 10; }
    std::uint32_t GetDataType() override { return Delegate() ? Delegate()->GetDataType() : kDataNone; }
    // Without a delegate the element still reports a regular parameter type; the missing data
    // shows in GetDataType, which answers 255.
    std::uint32_t GetParameterType() override { return Delegate() ? Delegate()->GetParameterType() : kParamValue; }
    std::uint32_t GetKeyCount() override { return Delegate() ? Delegate()->GetKeyCount() : 0; }
    bool IsComplex() override { return Delegate() && Delegate()->IsComplex(); }
    std::int32_t PassThroughB() override { return Delegate() ? Delegate()->PassThroughB() : 0; }
    // The output is filled even without a delegate, so the caller does not read what an earlier
    // query left in the structure.
    void GetDefaultValue(ValueText* value) override
    {
        if (Delegate())
            Delegate()->GetDefaultValue(value);
        else if (value)
            EmptyValue(value->type, value->text);
    }
    void GetCodedDefaultValue(ValueText* value) override
    {
        if (Delegate())
            Delegate()->GetCodedDefaultValue(value);
        else if (value)
            EmptyValue(value->type, value->text);
    }
    void GetDefaultValueLong(LongValueText* value) override
    {
        if (Delegate())
            Delegate()->GetDefaultValueLong(value);
        else if (value)
            EmptyValue(value->type, value->text);
    }
    // Resetting the count is enough to mark the array empty; its entries keep their old contents
    // and must not be read.
    void GetKeys(ValueTextArray* keys) override
    {
        if (Delegate())
            Delegate()->GetKeys(keys);
        else if (keys)
            keys->count = 0;
    }
    // Without a delegate this and the other list and element getters answer null, not an empty
    // list, so callers must test the pointer before using it.
    OdxNamedList* GetParameterList() override { return Delegate() ? Delegate()->GetParameterList() : nullptr; }
    OdxNamedList* GetTableStructParamList() override
    {
        return Delegate() ? Delegate()->GetTableStructParamList() : nullptr;
    }
    OdxNamedList* GetStructureByKey(ValueText* key) override
    {
        return Delegate() ? Delegate()->GetStructureByKey(key) : nullptr;
    }
    OdxNamedList* GetParameterListByKey(char* key) override
    {
        return Delegate() ? Delegate()->GetParameterListByKey(key) : nullptr;
    }
    OdxTableElement* GetTable() override { return Delegate() ? Delegate()->GetTable() : nullptr; }
    OdxParameterElement* GetTableKeyParam() override { return Delegate() ? Delegate()->GetTableKeyParam() : nullptr; }
    OdxParameterElement* GetKeyParam() override { return Delegate() ? Delegate()->GetKeyParam() : nullptr; }
    OdxUnitElement* GetUnit() override { return Delegate() ? Delegate()->GetUnit() : nullptr; }
    OdxConstraintElement* GetInternalConstraint() override
    {
        return Delegate() ? Delegate()->GetInternalConstraint() : nullptr;
    }
    OdxConstraintElement* GetPhysicalConstraint() override
    {
        return Delegate() ? Delegate()->GetPhysicalConstraint() : nullptr;
    }
    OdxIndexedList* GetTextTableElementList() override
    {
        return Delegate() ? Delegate()->GetTextTableElementList() : nullptr;
    }
    // The buffer belongs to the caller and no size is passed. Without a delegate just the
    // terminator is written, so one byte is enough in that case.
    void GetSystemParameterName(char* name) override
    {
        if (Delegate())
            Delegate()->GetSystemParameterName(name);
        else if (name)
            name[0] = '\0';
    }
    OdxElementNode* GetXmlElement() override { return Delegate() ? Delegate()->GetXmlElement() : nullptr; }
    std::string GetLookupText() override { return Delegate() ? Delegate()->GetLookupText() : std::string(); }
    std::int32_t PassThroughC() override { return Delegate() ? Delegate()->PassThroughC() : 0; }
    // The empty text and the 0 go together: a caller that ignores the result still finds a
    // terminated string.
    std::int32_t PassThroughD(char* text) override
    {
        if (Delegate())
            return Delegate()->PassThroughD(text);
        if (text)
            text[0] = '\0';
        return 0;
    }
    std::int32_t PassThroughE() override { return Delegate() ? Delegate()->PassThroughE() : 0; }

protected:
    // The element that answers for this one, or null; the same on every call.
    virtual OdxParameterElement* Delegate() = 0;

private:
    // Takes the two members by themselves rather than a structure, which lets it serve both
    // ValueText and LongValueText. The cast is needed because kDataNone is unsigned and the type
    // member signed; 255 fits both. The text must have room for at least one character.
    static void EmptyValue(std::int32_t& type, char* text)
    {
        type = static_cast<std::int32_t>(kDataNone);
        text[0] = '\0';
    }
};

}  // namespace engine

#endif
