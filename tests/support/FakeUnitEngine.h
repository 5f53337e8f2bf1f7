// Hand-made engine units, unit groups and physical dimensions whose answers and failures a
// test sets; lists of them are FakeNamedLists. They live in testsupport::unitengine.
#ifndef MCD_TESTS_SUPPORT_FAKEUNITENGINE_H
#define MCD_TESTS_SUPPORT_FAKEUNITENGINE_H

#include <cstring>
#include <string>

#include "support/FakeEngine.h"

namespace testsupport {
namespace unitengine {

// All seven getters go through Exponent, so failExponents makes each of them throw while the
// stored values stay untouched.
class FakePhysicalDimension : public FakeElement<OdxPhysicalDimensionElement> {
public:
    using FakeElement::FakeElement;
    std::int32_t GetExponent1() override { return Exponent(0); }
    std::int32_t GetExponent2() override { return Exponent(1); }
    std::int32_t GetExponent3() override { return Exponent(2); }
    std::int32_t GetExponent4() override { return Exponent(3); }
    std::int32_t GetExponent5() override { return Exponent(4); }
    std::int32_t GetExponent6() override { return Exponent(5); }
    std::int32_t GetExponent7() override { return Exponent(6); }

    // Zero-based storage behind one-based getters: exponents[0] answers GetExponent1 and
    // exponents[6] answers GetExponent7.
    std::int32_t exponents[7] = {0, 0, 0, 0, 0, 0, 0};
    bool failExponents = false;

private:
    std::int32_t Exponent(int i)
    {
        if (failExponents)
            throw CBaseException("exponent failure");
        return exponents[i];
    }
};

class FakeUnit : public FakeElement<OdxUnitElement> {
public:
    using FakeElement::FakeElement;
    OdxPhysicalDimensionElement* GetPhysicalDimension() override
    {
        // Counted before the failure check, so a call that throws still shows up in
        // dimensionCalls; the group list getter counts the same way.
        ++dimensionCalls;
        if (failDimension)
            throw CBaseException("dimension failure");
        return dimension;
    }
    OdxNamedList* GetUnitGroupList() override
    {
        ++groupListCalls;
        if (failGroupList)
            throw CBaseException("group list failure");
        return unitGroups;
    }
    void GetDisplayName(char* text) override
    {
        if (failValues)
            throw CBaseException("display name failure");
        // Copies the terminator too and knows no buffer size, so the caller's buffer needs
        // displayName.size() + 1 bytes: five for "km/h".
        std::strcpy(text, displayName.c_str());
    }
    double GetFactor() override
    {
        if (failValues)
            throw CBaseException("factor failure");
        return factor;
    }
    double GetOffset() override
    {
        if (failValues)
            throw CBaseException("offset failure");
        return offset;
    }

    // Both pointers are handed out as they are and never deleted here, so the test keeps the
    // objects alive for as long as the unit is in use. Left unset, the getters return null.
    OdxPhysicalDimensionElement* dimension = nullptr;
    OdxNamedList* unitGroups = nullptr;
    std::string displayName = "km/h";
    double factor = 3.6, offset = -40.0;
    // The dimension and the group list fail separately, while failValues makes display name,
    // factor and offset throw together.
    bool failDimension = false, failGroupList = false, failValues = false;
    int dimensionCalls = 0, groupListCalls = 0;
};

class FakeUnitGroup : public FakeElement<OdxUnitGroupElement> {
public:
    using FakeElement::FakeElement;
    void GetCategory(char* text) override
    {
        if (failCategory)
            throw CBaseException("category failure");
        // The buffer must hold the text and its terminator, which is eight bytes for "COUNTRY".
        std::strcpy(text, category.c_str());
    }
    OdxNamedList* GetUnitList() override
    {
        ++unitListCalls;
        if (failUnitList)
            throw CBaseException("unit list failure");
        return units;
    }

    std::string category = "COUNTRY";
    // Set and owned by the test; GetUnitList returns null until then.
    OdxNamedList* units = nullptr;
    bool failCategory = false, failUnitList = false;
    int unitListCalls = 0;
};

}  // namespace unitengine

// FakeUnit stays inside unitengine: the parameter fakes have a simpler FakeUnit of their own.
using unitengine::FakePhysicalDimension;
using unitengine::FakeUnitGroup;

}  // namespace testsupport

#endif
