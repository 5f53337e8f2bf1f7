/*
 * Answers questions about one database parameter by reading its engine element; failures typically
 * come back as a fallback value, null or an error code chosen by the method. Child objects are
 * built on first request and kept: the plain parameter collection in the object itself, the others
 * in a MoreChildren block that More() creates when it is first needed. Getters limited to certain
 * parameters check the parameter type or data type before they build. Children that need the
 * mediator receive m_mediator as they are built, so SetContext has to come before the first such
 * request.
 */
#include "database/DbParameter.h"

#include <cstring>
#include <memory>
#include <vector>

#include <boost/make_shared.hpp>

#include "database/CodingDescription.h"
#include "database/Constraint.h"
#include "database/DbLazyChild.h"
#include "database/DbTable.h"
#include "database/DbUnit.h"
#include "system/TextHelpers.h"

namespace {

using namespace asam::mcd;

// Parameter-type codes with a role here.
constexpr std::uint32_t kSystemParameter = 0x7007;
// GetDbTable accepts this code and kTableStruct, while GetDbTableKeyParam accepts kTableStruct
// alone.
constexpr std::uint32_t kTableKey = 0x7009;
constexpr std::uint32_t kTableStruct = 0x7010;
// Parameters of this type are refused by both default value forms, the coded default value and
// both constraint getters.
constexpr std::uint32_t kNrcConst = 0x7013;

// Data-type codes with a role here.
constexpr std::uint32_t kTextTable = 18;

// These two ranges do not overlap: a type that has decimal places (4 or 5) is refused by GetRadix
// and GetPhysicalConstraint, and a type from 6 to 13 is refused by GetDecimalPlaces.
bool HasDecimalPlaces(std::uint32_t dataType) { return dataType == 4 || dataType == 5; }
bool IsPhysicalNumber(std::uint32_t dataType) { return dataType >= 6 && dataType <= 13; }

// Key texts up to this length reach the engine whole in its 125-byte buffer.
constexpr std::size_t kMaxEngineKey = 124;


}  // namespace

// The children kept outside the parameter object, in one block that lives as long as the
// parameter, so plain pointers handed out from it stay valid until then.
struct CMCDDbParameter::MoreChildren {
    // Keyed by the name of the getter that built the entry, so the table key parameter and the key
    // parameter share one map without meeting.
    LazyChildren<std::string, CMCDDbParameter> parameters;
    // Keyed by the key's text and shared by GetStructureByKey and GetDbParametersByKey: whichever
    // builds the collection for a text first, both return that one.
    LazyChildren<std::string, CMCDDbParameters> structures;
    LazyChild<CMCDDbParameters> tableStructParams;
    LazyChild<CMCDDbTable> table;
    LazyChild<CMCDDbUnit> unit;
    LazyChild<CMCDConstraint> internalConstraint;
    LazyChild<CMCDConstraint> physicalConstraint;
    LazyChild<CMCDTextTableElements> textTableElements;
    // Serialises GetKeyParam and GetDbParametersByKey. It is not recursive, so code run under it
    // must not call either of them.
    boost::mutex mutex;
};

CMCDDbParameter::CMCDDbParameter() = default;
CMCDDbParameter::~CMCDDbParameter() = default;

CMCDDbParameter::MoreChildren& CMCDDbParameter::More()
{
    return *m_more.GetOrBuild([] { return boost::make_shared<MoreChildren>(); });
}

std::int32_t CMCDDbParameter::GetBitLength()
{
    // This getter and the three after it answer -1 when the element cannot be read, so callers
    // have to treat -1 as "not known" and not as a length or position.
    return OrFallback<std::int32_t>(-1, [this] { return Element().GetBitLength(); });
}

std::int32_t CMCDDbParameter::GetBitPosition()
{
    return OrFallback<std::int32_t>(-1, [this] { return Element().GetBitPosition(); });
}

std::int32_t CMCDDbParameter::PassThroughA()
{
    return OrFallback<std::int32_t>(-1, [this] { return Element().PassThroughA(); });
}

std::int32_t CMCDDbParameter::GetBytePosition()
{
    return OrFallback<std::int32_t>(-1, [this] { return Element().GetBytePosition(); });
}

void CMCDDbParameter::GetCodedDefaultValue(ValueText* value)
{
    Guarded(eDB_VALUE_NOT_COMPLETE, mcderr::kProgramViolation, ErrorSite("MCDDbParameter::GetCodedDefaultValue"),
            [&] {
                // A null target, a complex parameter and kNrcConst all leave through the guard
                // with the same code as a failed read, eDB_VALUE_NOT_COMPLETE.
                if (!value || Element().IsComplex() || Element().GetParameterType() == kNrcConst)
                    throw mcderr::Failure();
                // The engine fills a zeroed local text first, so the caller's value stays
                // untouched if the read throws.
                ValueText fresh{};
                Element().GetCodedDefaultValue(&fresh);
                CopyValueText(fresh, *value);
            });
}

std::uint32_t CMCDDbParameter::GetDataType()
{
    const std::uint32_t code =
        ForwardToElement("::GetDataType", [](OdxParameterElement& e) { return e.GetDataType(); });
    // Five engine codes are reported as 1: 33 gives 1, while 30 is returned as it is. The data
    // type checks below go through this method and so see the mapped code.
    if (code == 27 || (code >= 31 && code <= 34))
        return 1;
    return code;
}

boost::shared_ptr<CMCDDbParameters> CMCDDbParameter::MakeChildCollection(OdxNamedList* list)
{
    auto collection = MakeDbCollection<CMCDDbParameters>(list);
    // The collection borrows this parameter as its owner, which holds because the parameter itself
    // keeps the collection. The mediator is copied in as it is now; a later SetContext does not
    // reach collections already built.
    OwnedCollectionSetup<asam::IMCDObject, CDataMediator>{this, m_mediator}(*collection);
    return collection;
}

// Builds a single child outside any collection. The caller keeps it in MoreChildren::parameters,
// which sets its lifetime.
boost::shared_ptr<CMCDDbParameter> CMCDDbParameter::MakeChildParameter(OdxParameterElement* element)
{
    auto parameter = boost::make_shared<CMCDDbParameter>();
    parameter->SetEngineElement(element);
    parameter->SetContext(m_mediator);
    return parameter;
}

// Shared path of the two getters for a fixed child list; the member pointer selects which engine
// list to ask for.
asam::IMCDDbParameters* CMCDDbParameter::ChildCollection(LazyChild<CMCDDbParameters>& member, const char* location,
                                                         OdxNamedList* (OdxParameterElement::*list)())
{
    if (auto* kept = member.get())
        return kept;
    return Guarded(eDB_CONSISTENCY_CHECK_FAILED, mcderr::kDatabase, ErrorSite(location), [&] {
        return member.GetOrBuild([&] {
            OdxNamedList* engineList = (Element().*list)();
            // Throwing instead of returning null means that no empty collection is kept, and the
            // caller gets eDB_CONSISTENCY_CHECK_FAILED.
            if (!engineList)
                throw mcderr::Failure();
            return MakeChildCollection(engineList);
        });
    });
}

asam::IMCDDbParameters* CMCDDbParameter::GetDbParameters()
{
    // This collection is kept outside MoreChildren, so asking for it does not create that block.
    return ChildCollection(m_parameters, "MCDDbParameter::GetDbParameters",
                           &OdxParameterElement::GetParameterList);
}

asam::IMCDDbParameters* CMCDDbParameter::GetDbTableStructParams()
{
    return ChildCollection(More().tableStructParams, "MCDDbParameter::GetDbTableStructParams",
                           &OdxParameterElement::GetTableStructParamList);
}

asam::IMCDDbTable* CMCDDbParameter::GetDbTable()
{
    // A kept table proves that the type check passed before, so the engine is not asked again.
    if (CMCDDbTable* kept = More().table.get())
        return kept;
    static const char kLocation[] = "MCDDbParameter::GetDbTable";
    const ErrorSite site(kLocation);
    // Two outcomes are kept apart: a type that cannot be read gives eDB_CONSISTENCY_CHECK_FAILED,
    // a type that is read but does not fit gives eDB_METHOD_NOT_SUPPORTED. The second is raised
    // outside the guard and so carries its own code.
    const std::uint32_t type =
        Guarded(eDB_CONSISTENCY_CHECK_FAILED, mcderr::kDatabase, site, [this] { return Element().GetParameterType(); });
    if (type != kTableStruct && type != kTableKey)
        RaiseError(eDB_METHOD_NOT_SUPPORTED, mcderr::kProgramViolation, site);
    return GetLazyChild(
        More().table, kLocation, MissingChild::kConsistencyError, [this] { return Element().GetTable(); },
        [this](CMCDDbTable& table) { table.SetContext(m_mediator); });
}

asam::IMCDDbParameter* CMCDDbParameter::GetDbTableKeyParam()
{
    static const char kKey[] = "GetDbTableKeyParam";
    if (auto* kept = More().parameters.Find(kKey))
        return kept;
    const ErrorSite site("MCDDbParameter::GetDbTableKeyParam");
    const std::uint32_t type =
        Guarded(eDB_CONSISTENCY_CHECK_FAILED, mcderr::kDatabase, site, [this] { return Element().GetParameterType(); });
    // Stricter than GetDbTable: a parameter of type 0x7009 has a table but is refused here.
    if (type != kTableStruct)
        RaiseError(eDB_METHOD_NOT_SUPPORTED, mcderr::kProgramViolation, site);
    return Guarded(eDB_CONSISTENCY_CHECK_FAILED, mcderr::kDatabase, site, [this] {
        return More().parameters.GetOrBuild(kKey, [this] {
            OdxParameterElement* element = Element().GetTableKeyParam();
            if (!element)
                throw mcderr::Failure();
            return MakeChildParameter(element);
        });
    });
}

asam::IMCDDbUnit* CMCDDbParameter::GetDbUnit()
{
    return GetLazyChild(More().unit, "MCDDbParameter::GetDbUnit", MissingChild::kConsistencyError,
                        [this]() -> OdxUnitElement* {
                            // A complex parameter is refused inside the element look-up, before
                            // the engine is asked for a unit.
                            if (Element().IsComplex())
                                throw mcderr::Failure();
                            return Element().GetUnit();
                        });
}

std::int32_t CMCDDbParameter::GetDecimalPlaces()
{
    const ErrorSite site("MCDDbParameter::GetDecimalPlaces");
    // The check uses the mapped type: engine code 27 arrives as 1 and ends in eDB_NOT_NUMERICAL.
    const std::uint32_t dataType =
        Guarded(eDB_INFORMATION_NOT_AVAILABLE, mcderr::kDatabase, site, [this] { return GetDataType(); });
    if (!HasDecimalPlaces(dataType))
        RaiseError(eDB_NOT_NUMERICAL, mcderr::kDatabase, site);
    return Guarded(eDB_INFORMATION_NOT_AVAILABLE, mcderr::kDatabase, site, [this] {
        // A negative count means that the engine has none to give and becomes
        // eDB_INFORMATION_NOT_AVAILABLE; 0 is a valid answer.
        if (Element().GetDecimalPlaces() < 0)
            throw mcderr::Failure();
        return Element().GetDecimalPlaces();
    });
}

void CMCDDbParameter::GetDefaultValue(ValueText* value)
{
    Guarded(eDB_INFORMATION_NOT_AVAILABLE, mcderr::kDatabase, ErrorSite("MCDDbParameter::GetDefaultValue"), [&] {
        // The same refusals as in GetCodedDefaultValue, but reported as
        // eDB_INFORMATION_NOT_AVAILABLE.
        if (!value || Element().IsComplex() || Element().GetParameterType() == kNrcConst)
            throw mcderr::Failure();
        ValueText fresh{};
        Element().GetDefaultValue(&fresh);
        CopyValueText(fresh, *value);
    });
}

void CMCDDbParameter::GetDefaultValueLong(LongValueText* value)
{
    Guarded(eDB_INFORMATION_NOT_AVAILABLE, mcderr::kDatabase, ErrorSite("MCDDbParameter::GetDefaultValue"), [&] {
        if (!value || Element().IsComplex() || Element().GetParameterType() == kNrcConst)
            throw mcderr::Failure();
        // The interim copy of the long form lives on the heap, not on the stack. It plays the same
        // part as the local text in GetDefaultValue: nothing reaches the caller before the engine
        // read has succeeded.
        auto fresh = std::make_unique<LongValueText>();
        Element().GetDefaultValueLong(fresh.get());
        CopyLongValueText(*fresh, *value);
    });
}

asam::IMCDConstraint* CMCDDbParameter::GetInternalConstraint()
{
    static const char kLocation[] = "MCDDbParameter::GetInternalConstraint";
    if (CMCDConstraint* kept = More().internalConstraint.get())
        return kept;
    const std::uint32_t type = Guarded(eDB_CONSISTENCY_CHECK_FAILED, mcderr::kDatabase, ErrorSite(kLocation),
                                       [this] { return Element().GetParameterType(); });
    if (type == kNrcConst)
        RaiseError(eDB_VALUE_NOT_COMPLETE, mcderr::kProgramViolation, ErrorSite(kLocation));
    // A parameter without an internal constraint gives null, whereas a missing physical constraint
    // is an error in GetPhysicalConstraint.
    return GetLazyChild(More().internalConstraint, kLocation, MissingChild::kNull,
                        [this] { return Element().GetInternalConstraint(); });
}

std::uint32_t CMCDDbParameter::GetKeyCount()
{
    try {
        return Element().GetKeyCount();
    } catch (...) {
        // A failed read looks the same as a parameter without keys.
        return 0;
    }
}

void CMCDDbParameter::GetKeys(KeyList* keys)
{
    if (!keys)
        return;
    // Set before anything can fail, so that each early exit leaves the caller an empty list.
    keys->count = 0;
    std::uint32_t count = 0;
    try {
        count = Element().GetKeyCount();
    } catch (...) {
        return;
    }
    std::vector<ValueText> entries;
    try {
        entries.resize(count);
    } catch (...) {
        // Failing to get memory for the entries is the one case this method reports as an error;
        // failed engine reads give an empty list.
        RaiseError(eDB_METHOD_NOT_SUPPORTED, mcderr::kProgramViolation, ErrorSite("MCDDbParameter::GetKeys"));
    }
    try {
        // The engine writes into the local entries through this record. With a key count of 3 and
        // a reported count of 5, the count is cut to 3 before copying.
        ValueTextArray record{0, entries.data()};
        Element().GetKeys(&record);
        // The caller sized its slots from the key count: never copy more.
        if (record.count > 0 && static_cast<std::uint32_t>(record.count) > count)
            record.count = static_cast<std::int32_t>(count);
        CopyValueTextArray(record, *keys);
    } catch (...) {
        // Entries may already have been copied when the failure came; a count of 0 keeps the
        // caller from reading them.
        keys->count = 0;
    }
}

std::int32_t CMCDDbParameter::GetMaxLength()
{
    return Length("MCDDbParameter::GetMaxLength", &OdxParameterElement::GetMaxLength);
}

std::int32_t CMCDDbParameter::GetMinLength()
{
    return Length("MCDDbParameter::GetMinLength", &OdxParameterElement::GetMinLength);
}

std::int32_t CMCDDbParameter::Length(const char* location, std::int32_t (OdxParameterElement::*length)())
{
    return Guarded(eDB_NO_MIN_MAX, mcderr::kProgramViolation, ErrorSite(location), [&] {
        const std::int32_t value = (Element().*length)();
        // A negative length stands for "no limit given" and becomes eDB_NO_MIN_MAX; a length of 0
        // is passed on.
        if (value < 0)
            throw mcderr::Failure();
        return value;
    });
}

std::uint32_t CMCDDbParameter::GetParameterType()
{
    return ForwardToElement("::GetParameterType", [](OdxParameterElement& e) { return e.GetParameterType(); });
}

asam::IMCDConstraint* CMCDDbParameter::GetPhysicalConstraint()
{
    static const char kLocation[] = "MCDDbParameter::GetPhysicalConstraint";
    if (CMCDConstraint* kept = More().physicalConstraint.get())
        return kept;
    const ErrorSite site(kLocation);
    // The data type is checked before the parameter type, which decides the error when both are
    // unsuitable: data type 5 with kNrcConst gives eDB_NOT_NUMERICAL, data type 6 with kNrcConst
    // gives eDB_VALUE_NOT_COMPLETE.
    const std::uint32_t dataType =
        Guarded(eDB_CONSISTENCY_CHECK_FAILED, mcderr::kDatabase, site, [this] { return GetDataType(); });
    if (!IsPhysicalNumber(dataType))
        RaiseError(eDB_NOT_NUMERICAL, mcderr::kDatabase, site);
    const std::uint32_t type =
        Guarded(eDB_CONSISTENCY_CHECK_FAILED, mcderr::kDatabase, site, [this] { return Element().GetParameterType(); });
    if (type == kNrcConst)
        RaiseError(eDB_VALUE_NOT_COMPLETE, mcderr::kProgramViolation, site);
    return GetLazyChild(More().physicalConstraint, kLocation, MissingChild::kConsistencyError,
                        [this] { return Element().GetPhysicalConstraint(); });
}

std::int32_t CMCDDbParameter::GetRadix()
{
    return Guarded(eDB_DATATYPE_NOT_SUPPORTED, mcderr::kDatabase, ErrorSite("MCDDbParameter::GetRadix"), [this] {
        // The refusal is thrown inside the guard, so an unsuitable type gives
        // eDB_DATATYPE_NOT_SUPPORTED here, not the eDB_NOT_NUMERICAL of GetPhysicalConstraint.
        if (!IsPhysicalNumber(GetDataType()))
            throw mcderr::Failure();
        return Element().GetRadix();
    });
}

std::int32_t CMCDDbParameter::PassThroughB()
{
    return ForwardToElement("::PassThroughB", [](OdxParameterElement& e) { return e.PassThroughB(); });
}

asam::IMCDDbParameters* CMCDDbParameter::GetStructureByKey(const ValueText* key)
{
    return Guarded(eDB_CONSISTENCY_CHECK_FAILED, mcderr::kDatabase, ErrorSite("MCDDbParameter::GetStructureByKey"),
                   [&]() -> asam::IMCDDbParameters* {
                       if (!key)
                           throw mcderr::Failure();
                       // The engine call gets a pointer to this copy, so the caller's key is not
                       // handed to it.
                       ValueText fresh{};
                       CopyValueText(*key, fresh);
                       // Only the text identifies the collection. When one is already kept for it,
                       // the engine is not asked, unlike in GetDbParametersByKey.
                       return More().structures.GetOrBuild(fresh.text, [&] {
                           OdxNamedList* list = Element().GetStructureByKey(&fresh);
                           if (!list)
                               throw mcderr::Failure();
                           return MakeChildCollection(list);
                       });
                   });
}

void CMCDDbParameter::GetSystemParameterName(char* name)
{
    Guarded(eRT_INVALID_TYPE, mcderr::kDatabase, ErrorSite("MCDDbParameter::GetSystemParameterName"), [&] {
        if (!name || Element().GetParameterType() != kSystemParameter)
            throw mcderr::Failure();
        // The engine writes straight into the caller's buffer, without the interim copy used for
        // default values.
        Element().GetSystemParameterName(name);
    });
}

asam::IMCDTextTableElements* CMCDDbParameter::GetTextTableElements()
{
    if (CMCDTextTableElements* kept = More().textTableElements.get())
        return kept;
    const ErrorSite site("MCDDbParameter::GetTextTableElements");
    const std::uint32_t dataType =
        Guarded(eRT_INVALID_TYPE, mcderr::kDatabase, site, [this] { return GetDataType(); });
    // A type other than 18 gives eDB_NOT_TEXTTABLE; a missing element list further down gives
    // eRT_INVALID_TYPE.
    if (dataType != kTextTable)
        RaiseError(eDB_NOT_TEXTTABLE, mcderr::kDatabase, site);
    return Guarded(eRT_INVALID_TYPE, mcderr::kDatabase, site, [this] {
        return More().textTableElements.GetOrBuild([this] {
            OdxIndexedList* list = Element().GetTextTableElementList();
            if (!list)
                throw mcderr::Failure();
            // These elements come from an indexed list, so they get neither a name index nor the
            // owner and mediator that parameter collections receive.
            auto elements = boost::make_shared<CMCDTextTableElements>();
            elements->SetEngineList(list);
            return elements;
        });
    });
}

bool CMCDDbParameter::IsComplex()
{
    return ForwardToElement("::IsComplex", [](OdxParameterElement& e) { return e.IsComplex(); });
}

std::int32_t CMCDDbParameter::PassThroughC()
{
    return ForwardToElement("::PassThroughC", [](OdxParameterElement& e) { return e.PassThroughC(); });
}

std::int32_t CMCDDbParameter::PassThroughD(char* text)
{
    return ForwardToElement("::PassThroughD", [text](OdxParameterElement& e) { return e.PassThroughD(text); });
}

std::int32_t CMCDDbParameter::PassThroughE()
{
    return ForwardToElement("::PassThroughE", [](OdxParameterElement& e) { return e.PassThroughE(); });
}

// Unlike GetDbTableKeyParam, this makes no check of the parameter type and answers null, not an
// error, when the engine has no key parameter or the build fails.
CMCDDbParameter* CMCDDbParameter::GetKeyParam()
{
    static const char kKey[] = "GetKeyParam";
    boost::mutex::scoped_lock lock(More().mutex);
    try {
        return More().parameters.GetOrBuild(kKey, [this]() -> boost::shared_ptr<CMCDDbParameter> {
            OdxParameterElement* element = Element().GetKeyParam();
            if (!element)
                return nullptr;
            return MakeChildParameter(element);
        });
    } catch (...) {
        return nullptr;
    }
}

void CMCDDbParameter::GetCodingDescription(char* description)
{
    // The description is written from the mapped data type, so an element of code 31 is described
    // as type 1.
    WriteCodingDescription(description, GetDataType(), Element().GetXmlElement());
}

CMCDDbParameters* CMCDDbParameter::GetDbParametersByKey(const std::string& key)
{
    boost::mutex::scoped_lock lock(More().mutex);
    try {
        // A longer key is refused, not cut, since a cut key could match another entry: 124 bytes
        // still fit with the closing NUL, 125 do not.
        if (key.size() > kMaxEngineKey)
            return nullptr;
        // Zeroed in full, so the copied key is followed by a NUL whatever its length.
        char buffer[kMaxEngineKey + 1] = {};
        std::memcpy(buffer, key.data(), key.size());
        // The engine is asked on each call, even for a key whose collection is kept; without a
        // list from it the answer is null. The list is used for building only when the key is new.
        OdxNamedList* list = Element().GetParameterListByKey(buffer);
        if (!list)
            return nullptr;
        return More().structures.GetOrBuild(key, [&] { return MakeChildCollection(list); });
    } catch (...) {
        return nullptr;
    }
}
