/*
 * Copies the constant values of a response parameter into a kept record and builds a response's
 * parameter collection on first demand. The parameter type is checked on each call for the values;
 * then the kept record is returned or a new one filled from the engine's block. The response's
 * pass-through calls go straight to its engine element.
 */
#include "database/DbResponse.h"

#include <algorithm>
#include <cstring>

#include "database/DbLazyChild.h"
#include "system/TextHelpers.h"

namespace {
constexpr std::uint32_t kNrcConst = 0x7013;
}  // namespace

const asam::A_Values* CMCDDbResponseParameter::GetNrcConstValues()
{
    const ErrorSite site(*this, "::GetNrcConstValues");
    const std::uint32_t type = Guarded(asam::mcd::eDB_CONSISTENCY_CHECK_FAILED, mcderr::kDatabase, site,
                                       [this] { return GetInnerParameter()->GetParameterType(); });
    if (type != kNrcConst)
        RaiseError(asam::mcd::eDB_INFORMATION_NOT_AVAILABLE, mcderr::kProgramViolation, site);
    if (const asam::A_Values* kept = m_constValues.get())
        return kept;
    return m_constValues.GetOrBuild([&] {
        auto values = Guarded(asam::mcd::eDB_CONSISTENCY_CHECK_FAILED, mcderr::kDatabase, site,
                              [] { return boost::make_shared<asam::A_Values>(); });
        Guarded(asam::mcd::eDB_INFORMATION_NOT_AVAILABLE, mcderr::kDatabase, site, [&] {
            // A missing engine element, a missing block, a count of 0 or less and a null array all
            // end as eDB_INFORMATION_NOT_AVAILABLE. Nothing is kept then, so a later call asks the
            // engine again.
            const OdxNrcConstValues* block = m_element ? m_element->GetNrcConstValues() : nullptr;
            if (!block || block->count <= 0 || !block->values)
                throw mcderr::Failure();
            // The record holds at most 100 entries with 255 characters each; more is cut.
            const std::int32_t count = std::min<std::int32_t>(block->count, asam::A_Values::kCapacity);
            // A block of 130 values fills entries 0 to 99 and gives a count of 100.
            for (std::int32_t i = 0; i < count; ++i) {
                const ValueText& entry = block->values[i];
                values->entries[i].value = entry.type;
                // strnlen stops at the end of the engine's array, so a text that fills it without
                // a terminator is not read past its end.
                CopyText(values->entries[i].text, sizeof values->entries[i].text,
                         std::string(entry.text, strnlen(entry.text, sizeof entry.text)));
            }
            values->count = count;
        });
        return values;
    });
}

asam::IMCDDbResponseParameters* CMCDDbResponse::GetDbResponseParameters()
{
    return GetLazyChild(
        m_parameters, "MCDDbResponse::GetDbResponseParameters", MissingChild::kConsistencyError,
        [this] { return Element().GetResponseParameterList(); },
        OwnedCollectionSetup<CMCDDbResponse, CDataMediator>{this, m_mediator});
}

std::int32_t CMCDDbResponse::PassThroughA()
{
    return ForwardToElement("::PassThroughA", [](OdxResponseElement& e) { return e.PassThroughA(); });
}

std::int32_t CMCDDbResponse::PassThroughB()
{
    return ForwardToElement("::PassThroughB", [](OdxResponseElement& e) { return e.PassThroughB(); });
}
