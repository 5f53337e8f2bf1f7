/*
 * Turns ODX constraints and text-table scales into engine elements. Limits are read from XML once,
 * at construction, into a text and an interval type, and are written to the caller's value record
 * on request. Constraints, scale constraints and text-table elements each embed an interval built
 * that way. The two functions at the end go through the project's cache, keyed by XML node.
 */
#include "engine/ConstraintElement.h"

#include "engine/DataObject.h"
#include "engine/EngineText.h"
#include "engine/LoadedProject.h"
#include "engine/OdxXml.h"

namespace engine {

namespace {

// Value-text bytes before the NUL.
constexpr std::size_t kLimitTextBytes = 259;

// Distinguishes the cache entries of text-table lists from other entries of the same node.
const char kTextTableKey = 0;

// The text and interval type of one limit element (null: no limit).
void ReadLimit(const XmlNode* limit, std::string& text, std::int32_t& type)
{
    // A missing limit and an explicit INFINITE end in the same state: empty text and the infinite
    // type.
    if (!limit) {
        text.clear();
        type = kOdxLimitInfinite;
        return;
    }
    const std::string intervalType = Attribute(limit, "INTERVAL-TYPE");
    if (intervalType == "INFINITE") {
        text.clear();
        type = kOdxLimitInfinite;
        return;
    }
    text = FlatText(limit);
    // Closed is the default: a limit without INTERVAL-TYPE, or with an unknown one, includes its
    // own value.
    type = intervalType == "OPEN" ? kOdxLimitOpen : kOdxLimitClosed;
}

void WriteLimit(const std::string& text, std::int32_t limitType, ValueText* limit)
{
    if (!limit)
        return;
    // The record's type is the data type of the limit's value, not its open or closed kind. An
    // empty text, as an infinite limit has, is marked kDataNone.
    limit->type = text.empty() ? static_cast<std::int32_t>(kDataNone) : limitType;
    CopyCut(text, limit->text, kLimitTextBytes);
}

// An absent VALIDITY counts as valid, while an unknown word gives kOdxNotDefined.
std::int32_t ValidityOf(const XmlNode* scale)
{
    const std::string validity = Attribute(scale, "VALIDITY");
    if (validity.empty() || validity == "VALID")
        return kOdxValid;
    if (validity == "NOT-VALID")
        return kOdxNotValid;
    if (validity == "NOT-AVAILABLE")
        return kOdxNotAvailable;
    return kOdxNotDefined;
}

// Scales carry no long name of their own here, so the short name serves as both. The fallback
// applies only when SHORT-LABEL is missing or empty.
ElementTexts ScaleTexts(const XmlNode* scale, const std::string& fallbackName)
{
    ElementTexts texts;
    texts.shortName = ChildText(scale, "SHORT-LABEL");
    if (texts.shortName.empty())
        texts.shortName = fallbackName;
    texts.longName = texts.shortName;
    texts.description = ChildText(scale, "DESC");
    return texts;
}

// The physical text of a COMPU-SCALE: the VT of its COMPU-CONST, else its V.
std::string PhysicalTextOf(const XmlNode* scale)
{
    const XmlNode* constant = Child(scale, "COMPU-CONST");
    // The presence of VT decides, not its content: an empty VT still wins over a filled V.
    if (Child(constant, "VT"))
        return ChildText(constant, "VT");
    return ChildText(constant, "V");
}

// The text-table elements of one data object, made together and kept together.
struct TextTableList {
    // Owns the elements that list points to. Holding them by unique_ptr keeps their addresses
    // fixed while the vector grows.
    std::vector<std::unique_ptr<TextTableElement>> elements;
    IndexedList list;
};

}  // namespace

IntervalElement::IntervalElement(const XmlNode* owner, std::uint32_t limitType, bool upperFromLower)
    : NamedElement<OdxIntervalElement>(ElementTexts()), m_limitType(static_cast<std::int32_t>(limitType))
{
    const XmlNode* lower = Child(owner, "LOWER-LIMIT");
    const XmlNode* upper = Child(owner, "UPPER-LIMIT");
    ReadLimit(lower, m_lower, m_lowerType);
    // With upperFromLower, a scale that has only a lower limit of 5 covers exactly 5 to 5, taking
    // over the lower limit's interval type as well. Without it the upper end is infinite.
    ReadLimit(upper ? upper : (upperFromLower ? lower : nullptr), m_upper, m_upperType);
}

void IntervalElement::GetLowerLimit(ValueText* limit) { WriteLimit(m_lower, m_limitType, limit); }

void IntervalElement::GetUpperLimit(ValueText* limit) { WriteLimit(m_upper, m_limitType, limit); }

ConstraintElement::ConstraintElement(const XmlNode* constraint, std::uint32_t limitType)
    : NamedElement<OdxConstraintElement>(TextsOf(constraint)), m_interval(constraint, limitType, false)
{
    for (const XmlNode* scale : ElementsAt(constraint, "SCALE-CONSTRS/SCALE-CONSTR")) {
        // Stored in the owning vector first, then listed by raw pointer, so the list never refers
        // to an element without an owner.
        m_scales.push_back(std::make_unique<ScaleConstraintElement>(scale, limitType));
        m_scaleList.Add(m_scales.back().get());
    }
}

ConstraintElement::~ConstraintElement() = default;

ScaleConstraintElement::ScaleConstraintElement(const XmlNode* scale, std::uint32_t limitType)
    : NamedElement<OdxScaleConstraintElement>(ScaleTexts(scale, std::string())),
      m_interval(scale, limitType, false),
      m_validity(ValidityOf(scale))
{
    // The first non-empty text wins: the label, then the description, then the raw VALIDITY word.
    // All three may be missing, which leaves the text empty.
    m_validityText = ChildText(scale, "SHORT-LABEL");
    if (m_validityText.empty())
        m_validityText = ChildText(scale, "DESC");
    if (m_validityText.empty())
        m_validityText = Attribute(scale, "VALIDITY");
}

void ScaleConstraintElement::GetValidityText(char* text) { CopyCut(m_validityText, text, kValidityTextBytes); }

// The physical text serves twice: as the short name when the scale has no label, and always as the
// text GetLongName returns. The interval takes a missing upper limit from the lower one, so a
// scale can stand for a single value.
TextTableElement::TextTableElement(const XmlNode* scale, std::uint32_t limitType)
    : NamedElement<OdxTextTableElement>(ScaleTexts(scale, PhysicalTextOf(scale))),
      m_interval(scale, limitType, true),
      m_text(PhysicalTextOf(scale))
{
}

void TextTableElement::GetLongName(char* text) { CopyCut(m_text, text, kTextTableTextBytes); }

OdxConstraintElement* ConstraintOf(LoadedProject& project, const XmlNode* constraint, std::uint32_t limitType)
{
    if (!constraint)
        return nullptr;
    // The null first key makes the entry independent of any layer. limitType is not part of the
    // key, so callers should pass the same type for the same node.
    return project.ElementFor<ConstraintElement>(
        nullptr, constraint, [&] { return project.Store().New<ConstraintElement>(constraint, limitType); });
}

OdxIndexedList* TextTableListOf(LoadedProject& project, const XmlNode* dataObject)
{
    if (!dataObject || CompuCategoryOf(dataObject) != "TEXTTABLE")
        return nullptr;
    // The address of kTextTableKey fills the first key, which keeps this list apart from another
    // element cached for the same data object.
    TextTableList* made = project.ElementFor<TextTableList>(&kTextTableKey, dataObject, [&] {
        // Scale limits bound the internal value, so they take the coded type's base data type
        // rather than the physical one.
        const std::uint32_t limitType =
            ReadCodedLengths(Child(dataObject, "DIAG-CODED-TYPE")).baseDataType;
        auto table = project.Store().New<TextTableList>();
        for (const XmlNode* scale :
             ElementsAt(Child(dataObject, "COMPU-METHOD"), "COMPU-INTERNAL-TO-PHYS/COMPU-SCALES/COMPU-SCALE")) {
            table->elements.push_back(std::make_unique<TextTableElement>(scale, limitType));
            table->list.Add(table->elements.back().get());
        }
        // A text table without scales yields null, so callers get no list instead of an empty one.
        return table->list.Empty() ? nullptr : std::move(table);
    });
    return made ? &made->list : nullptr;
}

}  // namespace engine
