/*
 * Turns one structured parameter into a collection of child parameters and decodes them.
 * DecodeStructured picks a driver by data-type code; the driver obtains the child list from the
 * database, attaches a new collection to the parameter and decodes it in one run or element by
 * element. The value table under the owner's key is the shared state: drivers file start records
 * in it, and the ends of matched records tell them where to go on. The parameter's own record must
 * therefore be filed before a driver runs. SumChildren finally gathers the children's lengths and
 * errors into that record.
 */
#include "runtime/DecodeStructured.h"

#include <algorithm>
#include <map>
#include <regex>
#include <tuple>

#include <boost/make_shared.hpp>

#include "coding/NumberText.h"
#include "database/DbParameter.h"
#include "runtime/DecodeCodes.h"
#include "runtime/DecodeMediator.h"
#include "runtime/ResponseParameter.h"
#include "system/ErrorRaise.h"
#include "system/TextHelpers.h"
#include "system/XmlPathReader.h"

using namespace decodecode;

namespace {

// Compared with the name of the data object's XML element: the data-type code leads to a driver,
// but the kind of field is told by these names.
const char kStaticField[] = "STATIC-FIELD";
const char kDynamicLengthField[] = "DYNAMIC-LENGTH-FIELD";
const char kEndOfPduField[] = "END-OF-PDU-FIELD";
const char kEndMarkerField[] = "DYNAMIC-ENDMARKER-FIELD";
const char kMux[] = "MUX";

// Null when the parameter has no engine element or that element has no XML; the field and
// multiplexer drivers then give up.
const TiXmlElement* DataObject(CMCDResponseParameter& parameter)
{
    OdxParameterElement* element = parameter.EngineElement();
    return element ? static_cast<const TiXmlElement*>(element->GetXmlElement()) : nullptr;
}

std::string ElementName(const TiXmlElement* xml) { return xml ? xml->ValueStr() : std::string(); }

// The element text at the path read as a signed 32-bit decimal integer; fallback when empty.
// Any other text is a conversion failure, which ends the enclosing decoding loop.
std::int32_t ReadInteger(const TiXmlElement* xml, const std::string& path, std::int32_t fallback)
{
    const std::string text = GetXmlPathText(xml, path, "", false);
    if (text.empty())
        return fallback;
    std::int64_t value = 0;
    if (ParseDecimalInt64(text, value) != NumberTextResult::kOk || value < INT32_MIN || value > INT32_MAX)
        throw mcderr::Failure();
    return static_cast<std::int32_t>(value);
}

// Saturates instead of wrapping, so a position that is too large stays large and does not turn
// negative.
std::int32_t Clamp32(std::int64_t value)
{
    return static_cast<std::int32_t>(std::max<std::int64_t>(INT32_MIN, std::min<std::int64_t>(INT32_MAX, value)));
}

// (matchLen + BytePos * 8 + BitPos) / 8, rounded up.
std::int32_t NextWholeByte(const MatchParamInfo& record)
{
    // Byte 1, bit 4 and 6 matched bits end at 6 + 8 + 4 = 18, so the next whole byte is 3. A
    // negative end is divided without the rounding term.
    const std::int64_t end = static_cast<std::int64_t>(record.matchLen) + static_cast<std::int64_t>(record.BytePos) * 8 +
                             record.BitPos;
    return Clamp32(end >= 0 ? (end + 7) / 8 : end / 8);
}

// The PDU is hexadecimal text with four bits to a character: 6 characters are 24 bits.
std::uint64_t TextBits(const MatchParamInfo& record) { return static_cast<std::uint64_t>(record.PduText.size()) * 4; }

// The children share the owner's key text and mediator, so their records land in the same table as
// the parent's. The collection is not attached until ReplaceChildren is called.
boost::shared_ptr<CMCDResponseParameters> NewChildren(CMCDResponseParameter& parameter)
{
    CMCDResponseParameters* owner = parameter.Owner();
    return boost::make_shared<CMCDResponseParameters>(owner->KeyText(), owner->Mediator(), &parameter);
}

// Returned by value: callers reshape it into a new start record without touching the table.
const MatchParamInfo LatestRecord(CMCDResponseParameter& parameter)
{
    return decodemediator::Record(parameter.Owner()->Mediator(), parameter.Owner()->KeyText(), 0);
}

// Bits that belong to the parameter but to none of its children: the offset before the items of a
// dynamic-length field, or the position at which a multiplexer's cases start. Other kinds have
// none.
std::uint32_t FieldHeaderBits(CMCDResponseParameter& parameter)
{
    const TiXmlElement* xml = DataObject(parameter);
    if (!xml)
        return 0;
    const std::string name = ElementName(xml);
    if (name == kDynamicLengthField)
        return static_cast<std::uint32_t>(ReadInteger(xml, "OFFSET", 0)) * 8u;
    if (name != kMux)
        return 0;
    MatchParamInfo& record = parameter.ValueRecord();
    std::uint32_t h = static_cast<std::uint32_t>(ReadInteger(xml, "BYTE-POSITION", 0)) * 8u;
    CDataMediator* mediator = parameter.Owner()->Mediator();
    const std::string& key = parameter.Owner()->KeyText();
    const MatchParamInfo r1 = decodemediator::Record(mediator, key, record.ID - 1);
    const MatchParamInfo r2 = decodemediator::Record(mediator, key, record.ID + 2);
    // If the record before this one has the same parent and starts at the multiplexer's byte, the
    // matched length of the record two IDs further on is taken off. A BYTE-POSITION of 1 and a
    // matched length of 8 thus leave 8 - 8 = 0 bits.
    if (r1.PID == record.PID && parameter.DbParameter()->GetBytePosition() == r1.StartBytePos)
        h -= static_cast<std::uint32_t>(r2.matchLen);
    return h;
}

void SumChildren(CMCDResponseParameter& parameter)
{
    MatchParamInfo& record = parameter.ValueRecord();
    // Added to what ChildLen already holds, because IsEndMarkerReached may have counted the end
    // marker before; resetting it here would lose those bits.
    record.ChildLen += FieldHeaderBits(parameter);
    record.IsMatched = MatchParamInfo::kValid;
    record.ChildErr = false;
    const boost::shared_ptr<CMCDResponseParameters>& children = parameter.Children();
    // No children counts as an error with length 0. DecodeField lifts that again for fields that
    // may be empty.
    if (!children || children->GetCount() == 0) {
        record.ChildErr = true;
        record.ChildLen = 0;
        record.IsMatched = MatchParamInfo::kFailed;
        return;
    }
    const std::uint32_t count = children->GetCount();
    for (std::uint32_t i = 1; i <= count; ++i) {
        CMCDResponseParameter* child = children->Find(i);
        if (!child)
            continue;
        record.ChildLen += child->GetBitLength();
        if (child->HasError()) {
            record.ChildErr = true;
            record.IsMatched = MatchParamInfo::kFailed;
        }
    }
    // Checked apart from the children, since decoding can fail before the child concerned was
    // entered, for example when a list item is missing.
    if (children->DecodeFailed()) {
        record.ChildErr = true;
        record.IsMatched = MatchParamInfo::kFailed;
    }
}

// Closing step shared by the drivers; the sums must be made first, as they set the error that is
// tested here.
bool Finish(CMCDResponseParameter& parameter)
{
    SumChildren(parameter);
    return !parameter.HasChildError();
}

bool DecodeStructure(CMCDResponseParameter& parameter)
{
    // A plain structure has a single layout, so the children are requested with an empty key.
    asam::IMCDDbParameters* list = parameter.GetChildDbParameters(std::string());
    MatchParamInfo& record = parameter.ValueRecord();
    boost::shared_ptr<CMCDResponseParameters> children;
    try {
        children = NewChildren(parameter);
        // The record's ID becomes the children's parent ID, from which their positions are
        // resolved.
        children->SetSource(list, record.PduText, record.ID);
    } catch (...) {
        // Nothing is attached or summed when the collection cannot be set up; the caller just sees
        // the failure.
        return false;
    }
    parameter.ReplaceChildren(children);
    children->DecodeAll();
    return Finish(parameter);
}

// ---- fields ------------------------------------------------------------------------------

std::int64_t CountFieldItems(CMCDResponseParameter& parameter, const TiXmlElement* xml)
{
    // Gives the number of items as far as it is known beforehand. For the kinds that find their
    // end while decoding, 1 means that there is a first item to try, and DecodeField decides after
    // each item whether another follows.
    const std::string name = ElementName(xml);
    MatchParamInfo& record = parameter.ValueRecord();
    CDataMediator* mediator = parameter.Owner()->Mediator();
    const std::string& key = parameter.Owner()->KeyText();
    if (name == kStaticField) {
        const std::int32_t n = ReadInteger(xml, "FIXED-NUMBER-OF-ITEMS", 0);
        return n < 0 ? 0 : n;
    }
    if (name == kDynamicLengthField) {
        // The match reads the count from the PDU and replaces the parameter's record; the number
        // itself is then taken from the newest record in the table.
        record = decodemediator::Match(parameter.DbParameter(), mediator, record);
        if (record.IsMatched == MatchParamInfo::kFailed)
            return 0;
        const std::string number = LatestRecord(parameter).Phy;
        // A count too large for 64 bits becomes the largest value and is cut by DecodeField. Text
        // that is negative or not a whole number yields one item.
        if (std::regex_match(number, std::regex("(-)?\\d+")) && number[0] != '-') {
            std::uint64_t n = 0;
            if (ParseDecimalUInt64(number, n) != NumberTextResult::kOk)
                return INT64_MAX;
            return n > static_cast<std::uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<std::int64_t>(n);
        }
        return 1;
    }
    if (name == kEndOfPduField) {
        // No items remain if the last match ended exactly at the end of the PDU, or if the field
        // starts behind it: 8 characters are 4 bytes, so a field at byte 4 is empty.
        const std::uint64_t textBits = TextBits(record);
        if (decodemediator::LastMatchedEndBit(mediator, key) == textBits ||
            static_cast<std::int64_t>(record.BytePos) >= static_cast<std::int64_t>(record.PduText.size() / 2))
            return 0;
        return 1;
    }
    return 1;
}

bool IsEndMarkerReached(CMCDResponseParameter& parameter, const TiXmlElement* xml)
{
    // Without a description or a key parameter the marker can't be recognised; answering true ends
    // the field after the current item.
    if (!xml)
        return true;
    CMCDDbParameter* keyParameter = parameter.DbParameter()->GetKeyParam();
    if (!keyParameter)
        return true;
    CDataMediator* mediator = parameter.Owner()->Mediator();
    // The newest record serves as a template for a trial match at the next whole byte. Its PID of
    // -1 marks it as having no parent, and the old values are cleared so that they can't be
    // mistaken for the marker.
    MatchParamInfo r = LatestRecord(parameter);
    r.StartBytePos = NextWholeByte(r);
    r.IsMatched = MatchParamInfo::kFailed;
    r.PID = -1;
    r.Phy.clear();
    r.Code.clear();
    r = decodemediator::Match(keyParameter, mediator, r);
    // Nothing is left in the PDU at that place, so the field ends without a marker.
    if (r.IsMatched == MatchParamInfo::kNotPresent)
        return true;
    // The termination value can stand under either of two references; the second is read when the
    // first gives no text.
    std::string termination = GetXmlPathText(xml, "DATA-OBJECT-PROP-REF|TERMINATION-VALUE", "", false);
    if (termination.empty())
        termination = GetXmlPathText(xml, "DYN-END-DOP-REF|TERMINATION-VALUE", "", false);
    if (r.Phy != termination)
        return false;
    // The marker is no child, so its bits are added to the field's length here, before SumChildren
    // adds the items. A negative length counts as 0.
    const std::int32_t markerBits = keyParameter->GetBitLength();
    parameter.ValueRecord().ChildLen += static_cast<std::uint32_t>(markerBits < 0 ? 0 : markerBits);
    return true;
}

bool DecodeField(CMCDResponseParameter& parameter)
{
    asam::IMCDDbParameters* list = parameter.GetChildDbParameters(std::string());
    const std::uint32_t c = list ? list->GetCount() : 0;
    MatchParamInfo& record = parameter.ValueRecord();
    const TiXmlElement* xml = DataObject(parameter);
    if (!xml) {
        record.IsMatched = MatchParamInfo::kNotPresent;
        return false;
    }
    const std::string name = ElementName(xml);
    CDataMediator* mediator = parameter.Owner()->Mediator();
    const std::string& key = parameter.Owner()->KeyText();
    // For a dynamic-length field this call also matches and replaces the record, so the position
    // used below is the one that came out of that match.
    std::int64_t n = CountFieldItems(parameter, xml);
    // No item can be smaller than one bit: a count beyond the PDU's bits is cut to them.
    n = std::min<std::int64_t>(n, static_cast<std::int64_t>(TextBits(record)) + 1);
    // If there is nothing to decode no children are attached, and SumChildren reports an error
    // that the end of this function corrects for a permitted empty field.
    if (n != 0 && c > 0) {
        auto children = NewChildren(parameter);
        parameter.ReplaceChildren(children);
        MatchParamInfo h = record;
        std::uint32_t k = 1;
        std::int64_t m = 1;
        // j runs through the parameters of one item, while k numbers the elements of the whole
        // field and is never set back. Setting j to 0 at the bottom starts the next item, since
        // the loop header raises it to 1.
        for (std::uint32_t j = 1; j <= c; ++j, ++k) {
            // The item number, counted from 1: with 3 parameters to an item, element 4 gives (4 -
            // 1) / 3 + 1 = 2.
            m = (static_cast<std::int64_t>(k) - 1) / c + 1;
            // Every item gets a start record of its own, a child of the field, which acts as the
            // parent of the item's parameters.
            if (j == 1) {
                h.PID = record.ID;
                h.ID = children->NextRecordId();
                h.StartBytePos = 0;
                h.StartBitPos = 0;
                if (m == 1 && name == kDynamicLengthField) {
                    h.StartBytePos = ReadInteger(xml, "OFFSET", 0);
                    // Resolved against the field's record in the table, so OFFSET counts from the
                    // start of the field.
                    parameter.ResolvePosition(h);
                } else if (m == 1) {
                    h.BytePos = record.BytePos;
                    h.BitPos = record.BitPos;
                } else {
                    // Later items follow the newest record, at the next whole byte.
                    h.BytePos = NextWholeByte(LatestRecord(parameter));
                }
                // Filed before the first parameter is decoded, because that parameter looks up its
                // parent position under h.ID.
                decodemediator::File(mediator, key, h);
            }
            children->AddDbParameterWithText(list->GetItemByIndex(j), record.PduText, h.ID,
                                             static_cast<std::int32_t>(std::min<std::int64_t>(m, INT32_MAX)));
            // The result is not needed here: a failure stays in the collection and is tested at
            // the end of the item.
            children->DecodeElement(k);
            if (j == c) {
                bool again = false;
                // After the last parameter of an item the kind of field decides on another round:
                // bits left in the PDU, the count not yet reached, or the end marker not yet
                // found. A field of any other kind ends after one item.
                if (name == kEndOfPduField)
                    again = decodemediator::LastMatchedEndBit(mediator, key) < TextBits(record) &&
                            static_cast<std::int64_t>(record.BytePos) <
                                static_cast<std::int64_t>(record.PduText.size() / 2);
                else if (name == kStaticField || name == kDynamicLengthField)
                    again = m != n;
                else if (name == kEndMarkerField)
                    again = !IsEndMarkerReached(parameter, xml);
                const MatchParamInfo latest = LatestRecord(parameter);
                // The PDU has run out, which ends the field even if its stated count asks for more
                // items.
                if (latest.matchLen == 0 && latest.IsMatched == MatchParamInfo::kNotPresent)
                    again = false;
                // An item that consumed no bits ends its field.
                if (decodemediator::LargestEndBitFrom(mediator, key, h.ID) < 0)
                    again = false;
                // Stopping at the largest k keeps the element number from wrapping to 0.
                if (children->DecodeFailed() || k == UINT32_MAX)
                    again = false;
                if (again)
                    j = 0;
            }
        }
    }
    SumChildren(parameter);
    // An empty field is no error in two cases: an end-of-PDU field when the last match ended
    // exactly at the end of the text, and a dynamic-length field. A static field without items
    // keeps the error set by SumChildren.
    if (n == 0) {
        if (name == kEndOfPduField && decodemediator::LastMatchedEndBit(mediator, key) == TextBits(record)) {
            record.ChildLen = 0;
            record.IsMatched = MatchParamInfo::kValid;
            record.matchLen = 0;
            record.ChildErr = false;
        } else if (name == kDynamicLengthField) {
            record.IsMatched = MatchParamInfo::kValid;
            record.ChildErr = false;
        }
    }
    return !parameter.HasChildError();
}

// ---- multiplexers ------------------------------------------------------------------------

// Matches the switch key and files the record at which the case starts. False when the
// multiplexer cell filed no switch-key record, or the key is not present in the PDU.
bool SelectMuxCase(CMCDResponseParameter& parameter, const TiXmlElement* xml, std::string& caseKey,
                   std::int32_t& caseStart)
{
    CDataMediator* mediator = parameter.Owner()->Mediator();
    const std::string& key = parameter.Owner()->KeyText();
    MatchParamInfo& record = parameter.ValueRecord();
    record = decodemediator::Match(parameter.DbParameter(), mediator, record);
    // The switch key is expected directly behind the multiplexer's record: with the multiplexer at
    // ID 5, the key is looked for at 6.
    const std::int32_t switchId = record.ID + 1;
    if (!decodemediator::HasRecord(mediator, key, switchId))
        return false;
    MatchParamInfo r = decodemediator::Record(mediator, key, switchId);
    // The parent ID confirms that the record belongs to this multiplexer and isn't just the next
    // one in the table.
    if (r.PID != record.ID || r.IsMatched == MatchParamInfo::kNotPresent)
        return false;
    caseKey = r.Phy;
    // The key's record is reused as the start record of the case. It keeps the multiplexer as its
    // parent but gets a new ID, and it loses its values and length so that it does not count as
    // matched bits.
    r.ID = parameter.Owner()->NextRecordId();
    r.Phy.clear();
    r.Code.clear();
    r.matchLen = 0;
    r.StartBitPos = 0;
    // Without a BYTE-POSITION the case starts at the same byte as the switch key.
    r.StartBytePos = ReadInteger(xml, "BYTE-POSITION", r.StartBytePos);
    parameter.ResolvePosition(r);
    decodemediator::File(mediator, key, r);
    caseStart = r.ID;
    return true;
}

bool DecodeMultiplexer(CMCDResponseParameter& parameter)
{
    MatchParamInfo& record = parameter.ValueRecord();
    // This state remains when there is no XML description; a missing key or case below changes it
    // to failed.
    record.IsMatched = MatchParamInfo::kNotPresent;
    const TiXmlElement* xml = DataObject(parameter);
    if (!xml)
        return false;
    std::string caseKey;
    std::int32_t caseStart = 0;
    if (!SelectMuxCase(parameter, xml, caseKey, caseStart)) {
        record.IsMatched = MatchParamInfo::kFailed;
        return false;
    }
    // The physical value of the switch key selects the case; null means that no case fits.
    asam::IMCDDbParameters* list = parameter.GetChildDbParameters(caseKey);
    if (!list) {
        record.IsMatched = MatchParamInfo::kFailed;
        return false;
    }
    auto children = NewChildren(parameter);
    parameter.ReplaceChildren(children);
    const std::uint32_t count = list->GetCount();
    for (std::uint32_t i = 1; i <= count; ++i) {
        // The parent is the start record of the case, not the multiplexer, so the parameters'
        // positions count from where the case begins. Each one is decoded right after it is added,
        // so the next can be placed behind it.
        children->AddDbParameterWithText(list->GetItemByIndex(i), record.PduText, caseStart, -1);
        children->DecodeElement(i);
    }
    return Finish(parameter);
}

// ---- table-selected structures -----------------------------------------------------------

bool DecodeTableStruct(CMCDResponseParameter& parameter)
{
    MatchParamInfo& record = parameter.ValueRecord();
    // Each early return below leaves this state in place: without a link, a matching key or a
    // structure, the parameter counts as not present.
    record.IsMatched = MatchParamInfo::kNotPresent;
    OdxParameterElement* element = parameter.EngineElement();
    const std::string link = element ? element->GetLookupText() : std::string();
    CDataMediator* mediator = parameter.Owner()->Mediator();
    const std::string& key = parameter.Owner()->KeyText();
    if (link.empty() || decodemediator::RecordCount(mediator, key) == 0)
        return false;
    bool found = false;
    std::string phy, code;
    decodemediator::VisitDescending(mediator, key, [&](const MatchParamInfo& visited) {
        // The key must carry the same link, have the same parent and have matched at least one
        // bit. As the walk runs from the highest ID down and stops at the first hit, the most
        // recent key wins; the shared parent keeps a repeated structure from using the key of
        // another item.
        if (visited.LookupText == link && visited.PID == record.PID && visited.matchLen > 0) {
            phy = visited.Phy;
            code = visited.Code;
            found = true;
            return false;
        }
        return true;
    });
    if (!found)
        return false;
    // The physical value is tried first, the coded one if that finds no structure.
    asam::IMCDDbParameters* list = StructureByKeyText(parameter, phy);
    if (!list)
        list = StructureByKeyText(parameter, code);
    if (!list)
        return false;
    auto children = NewChildren(parameter);
    children->SetSource(list, record.PduText, record.ID);
    parameter.ReplaceChildren(children);
    children->DecodeAll();
    return Finish(parameter);
}

// ---- parameters chosen by a trouble-code value -------------------------------------------

enum DtcItemMatch { kAllValue = 0, kDtcValue = 1, kNoMatch = 3 };

DtcItemMatch MatchDtcValues(const std::string& value, asam::IMCDDbParameter* item)
{
    auto* parameter = dynamic_cast<CMCDDbParameter*>(item);
    OdxParameterElement* element = parameter ? parameter->GetEngineElement() : nullptr;
    if (!element)
        return kNoMatch;
    const auto* xml = static_cast<const TiXmlElement*>(element->GetXmlElement());
    if (!xml)
        return kNoMatch;
    // ALL-VALUE decides before the list of values is looked at, so such an item is not reported as
    // a specific match.
    if (xml->FirstChildElement("ALL-VALUE"))
        return kAllValue;
    for (const TiXmlElement* e = GetXmlPathElement(xml, "DTC-VALUES|DTC-VALUE"); e; e = e->NextSiblingElement()) {
        const char* text = e->GetText();
        // An exact text comparison: "6699" does not match "06699".
        if (text && value == text)
            return kDtcValue;
    }
    return kNoMatch;
}

// Ordered by byte and bit position compared as unsigned 32-bit numbers; a parameter without a
// BYTE-POSITION keeps its own place after the positioned ones, in list order, so none is lost.
typedef std::tuple<std::uint32_t, std::uint32_t, std::uint32_t> ItemPlace;

void CollectItemParameters(asam::IMCDDbParameter* item, std::map<ItemPlace, asam::IMCDDbParameter*>& map,
                           std::uint32_t& unplaced)
{
    if (!item)
        return;
    asam::IMCDDbParameters* children = item->GetDbParameters();
    const std::uint32_t count = children->GetCount();
    for (std::uint32_t i = 1; i <= count; ++i) {
        asam::IMCDDbParameter* child = children->GetItemByIndex(i);
        // A position of -1 becomes 4294967295 as an unsigned number and so sorts behind the real
        // ones. The running number keeps such entries apart and goes on over both calls, because
        // the counter belongs to the caller.
        const std::int32_t byte = child->GetBytePosition();
        const auto bytePlace = static_cast<std::uint32_t>(byte);
        const auto bitPlace = static_cast<std::uint32_t>(child->GetBitPosition());
        // Positioned parameters share the third number 0, so a later one at the same byte and bit
        // replaces the earlier one.
        map[ItemPlace(bytePlace, bitPlace, byte < 0 ? ++unplaced : 0)] = child;
    }
}

bool DecodeByDtcValue(CMCDResponseParameter& parameter)
{
    MatchParamInfo& record = parameter.ValueRecord();
    record.IsMatched = MatchParamInfo::kNotPresent;
    CDataMediator* mediator = parameter.Owner()->Mediator();
    const std::string& key = parameter.Owner()->KeyText();
    if (decodemediator::RecordCount(mediator, key) == 0)
        return false;
    // The trouble code of its own context first; the first trouble code filed only without one.
    std::string v;
    // The cast of a null result is null too, so an unresolved reference simply leads to the search
    // below.
    if (auto* named = dynamic_cast<CMCDResponseParameter*>(parameter.ResolveParamSnref()))
        v = named->ValueRecord().Code;
    if (v.empty()) {
        // The walk goes down through all IDs and overwrites v each time: trouble codes at IDs 9
        // and 4 leave the one at 4, the first filed.
        decodemediator::VisitDescending(mediator, key, [&](const MatchParamInfo& visited) {
            if (visited.DataType == static_cast<std::int32_t>(kTroubleCode))
                v = visited.Code;
            return true;
        });
    }
    if (v.empty())
        return false;
    asam::IMCDDbParameters* list = parameter.GetChildDbParameters(std::string());
    // Selected with the coded value as it stands, while ApplySourceValue first converts a
    // hexadecimal physical value to decimal.
    const std::vector<asam::IMCDDbParameter*> parameters = ItemParametersFor(parameter, list, v);
    if (parameters.empty())
        return false;
    auto children = NewChildren(parameter);
    for (asam::IMCDDbParameter* child : parameters)
        children->AddDbParameterWithText(child, record.PduText, record.ID, -1);
    parameter.ReplaceChildren(children);
    children->DecodeAll();
    return Finish(parameter);
}

}  // namespace

// Combines the parameters of the first ALL-VALUE item with those of the first item that lists the
// value; either alone is enough. The result is ordered by position, not by item, and is empty when
// neither exists.
std::vector<asam::IMCDDbParameter*> ItemParametersFor(CMCDResponseParameter&, asam::IMCDDbParameters* list,
                                                      const std::string& v)
{
    std::vector<asam::IMCDDbParameter*> result;
    if (!list)
        return result;
    asam::IMCDDbParameter* allValue = nullptr;
    asam::IMCDDbParameter* matching = nullptr;
    const std::uint32_t count = list->GetCount();
    for (std::uint32_t i = 1; i <= count && !(allValue && matching); ++i) {
        asam::IMCDDbParameter* item = list->GetItemByIndex(i);
        const DtcItemMatch match = MatchDtcValues(v, item);
        if (match == kAllValue && !allValue)
            allValue = item;
        else if (match == kDtcValue && !matching)
            matching = item;
    }
    if (!allValue && !matching)
        return result;
    std::map<ItemPlace, asam::IMCDDbParameter*> map;
    std::uint32_t unplaced = 0;
    CollectItemParameters(allValue, map, unplaced);
    // Collected second, so that at an equal position the parameter of the specific item takes the
    // place of the general one.
    CollectItemParameters(matching, map, unplaced);
    for (const auto& entry : map)
        result.push_back(entry.second);
    return result;
}

// An empty text, an unknown key and a failed look-up all give null, so callers can go on to try
// another text.
asam::IMCDDbParameters* StructureByKeyText(CMCDResponseParameter& parameter, const std::string& text)
{
    if (text.empty())
        return nullptr;
    ValueText key{};
    CopyText(key.text, sizeof key.text, text);
    try {
        return parameter.DbParameter()->GetStructureByKey(&key);
    } catch (...) {
        return nullptr;
    }
}

// Codes without a driver give false. Decode turns the answer into 1 or 0 and handles kPlacedOnly
// itself before it gets here.
bool DecodeStructured(CMCDResponseParameter& parameter, std::uint32_t d)
{
    if (d == kStructure)
        return DecodeStructure(parameter);
    if (IsField(d))
        return DecodeField(parameter);
    if (d == kMultiplexer)
        return DecodeMultiplexer(parameter);
    if (d == kTableStructure)
        return DecodeTableStruct(parameter);
    if (d == kEnvironmentData)
        return DecodeByDtcValue(parameter);
    return false;
}
