/*
 * Builds the hexadecimal PDU text from a tree of parameters. Build resets the state, walks the
 * top-level items with the request or response rule, and both rules descend to leaves, which are
 * encoded and placed by AddLeaf. Placement depends on what came before: m_offset is the byte
 * offset of the current piece, and a leaf either merges into that piece or opens the next one. A
 * failure is recorded in the builder's state while the text built so far is still returned.
 */
#include "coding/PduTextBuilder.h"

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "coding/ConvertCodes.h"
#include "coding/Encoder.h"
#include "database/DbParameter.h"

namespace {

// A character that is no hex digit counts as 0, so it adds no bits when texts are joined.
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return 0;
}

// Answers -1 both for a missing parameter and for a getter that throws, so callers treat either as
// "no position".
std::int64_t PositionOr(std::int32_t (CMCDDbParameter::*read)(), CMCDDbParameter* parameter)
{
    if (!parameter)
        return -1;
    try {
        return (parameter->*read)();
    } catch (...) {
        return -1;
    }
}

}  // namespace

// Aligned at the left, with the shorter text filled up by zeros on the right: "12" and "0400" give
// "1600", as 2 | 4 is 6 in the second digit. The result is in upper case.
std::string OrHexTextsAligned(const std::string& a, const std::string& b)
{
    static const char kDigits[] = "0123456789ABCDEF";
    const std::size_t length = std::max(a.size(), b.size());
    std::string result(length, '0');
    for (std::size_t i = 0; i < length; ++i) {
        const int x = i < a.size() ? HexValue(a[i]) : 0;
        const int y = i < b.size() ? HexValue(b[i]) : 0;
        result[i] = kDigits[x | y];
    }
    return result;
}

void CPduTextBuilder::Start()
{
    m_offset = 0;
    m_pieces.clear();
    m_failed = false;
    m_failedName.clear();
    m_failureText.clear();
}

std::string CPduTextBuilder::Concatenate() const
{
    std::string pdu;
    // Offsets are not turned into padding; the pieces are simply joined.
    for (const auto& piece : m_pieces)
        pdu += piece.second;
    return pdu;
}

std::string CPduTextBuilder::Build(IPduTextParameters& parameters,
                                   bool (CPduTextBuilder::*add)(IPduTextParameter&, std::int32_t))
{
    Start();
    try {
        const std::uint32_t count = parameters.GetPduCount();
        for (std::uint32_t i = 1; i <= count; ++i)
            if (IPduTextParameter* item = parameters.GetPduItem(i))
                (this->*add)(*item, 0);
    } catch (...) {
        // An exception ends the walk, but pieces already placed are kept. A text left by an
        // earlier leaf failure has priority over the general one.
        m_failed = true;
        if (m_failureText.empty())
            m_failureText = "parameters could not be read";
    }
    return Concatenate();
}

std::string CPduTextBuilder::BuildFromRequestParameters(IPduTextParameters& parameters)
{
    return Build(parameters, &CPduTextBuilder::AddRequestParameter);
}

std::string CPduTextBuilder::BuildFromResponseParameters(IPduTextParameters& parameters)
{
    return Build(parameters, &CPduTextBuilder::AddResponseParameter);
}

bool CPduTextBuilder::AddRequestParameter(IPduTextParameter& parameter, std::int32_t depth)
{
    IPduTextParameters* children = parameter.GetPduChildren();
    if (!children) {
        AddLeaf(parameter, depth);
        return true;
    }
    // Children by bit key (byte × 8 + bit); a repeated key keeps the collection order, and
    // children without a key are left out when another child has one.
    const std::uint32_t count = children->GetPduCount();
    std::vector<std::pair<std::int64_t, IPduTextParameter*>> keyed;
    std::vector<IPduTextParameter*> inOrder;
    std::set<std::int64_t> keys;
    bool repeated = false;
    for (std::uint32_t i = 1; i <= count; ++i) {
        IPduTextParameter* child = children->GetPduItem(i);
        if (!child)
            continue;
        inOrder.push_back(child);
        // After a repeated key the sort is off the table, so the loop goes on only to complete
        // inOrder.
        if (repeated)
            continue;
        CMCDDbParameter* db = child->GetPduDbParameter();
        const std::int64_t byte = PositionOr(&CMCDDbParameter::GetBytePosition, db);
        const std::int64_t bit = PositionOr(&CMCDDbParameter::GetBitPosition, db);
        if (byte == -1 || bit == -1)
            continue;
        // Byte 1 bit 7 gives 15 and byte 2 bit 0 gives 16, so the order is by byte first, then by
        // bit.
        const std::int64_t key = byte * 8 + bit;
        if (!keys.insert(key).second)
            repeated = true;
        keyed.emplace_back(key, child);
    }
    if (!repeated && !keyed.empty()) {
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& entry : keyed)
            AddRequestParameter(*entry.second, depth + 1);
        return true;
    }
    // Reached when a key repeats or no child has one; here children without a key are added as
    // well.
    for (IPduTextParameter* child : inOrder)
        AddRequestParameter(*child, depth + 1);
    return true;
}

bool CPduTextBuilder::AddResponseParameter(IPduTextParameter& parameter, std::int32_t depth)
{
    IPduTextParameters* children = parameter.GetPduChildren();
    if (!children) {
        AddLeaf(parameter, depth);
        return true;
    }
    // A repeated field without a matched leaf contributes no piece, and its children are not
    // visited. Otherwise response children keep their collection order, with no sorting by
    // position.
    if (parameter.GetPduDataType() == coding::kDataTypeRepeatedField && !parameter.HasPduMatchedLeaf())
        return true;
    const std::uint32_t count = children->GetPduCount();
    for (std::uint32_t i = 1; i <= count; ++i)
        if (IPduTextParameter* child = children->GetPduItem(i))
            AddResponseParameter(*child, depth + 1);
    return true;
}

void CPduTextBuilder::AddLeaf(IPduTextParameter& parameter, std::int32_t depth)
{
    CMCDDbParameter* db = parameter.GetPduDbParameter();
    std::string piece, error;
    CCodedValueEncoder encoder;
    // Only the first failing leaf is remembered. The walk does not stop, and whatever the encoder
    // left in piece is still placed.
    if (!encoder.TryEncode(db, parameter.GetPduValueRecord(), piece, error) && !m_failed) {
        m_failed = true;
        m_failedName = parameter.GetPduValueRecord().name;
        m_failureText = error;
    }
    const std::int64_t byte = PositionOr(&CMCDDbParameter::GetBytePosition, db);
    const std::int64_t bit = PositionOr(&CMCDDbParameter::GetBitPosition, db);
    // Has to be read before the next line, because indexing m_pieces creates the entry and the
    // container is then no longer empty.
    const bool first = m_pieces.empty();
    std::string& current = m_pieces[m_offset];
    // Inside a structure a bit position other than 0 shares the current byte; at top level the
    // byte position equal to the current offset does. A shared byte joins by OR, aligned at the
    // first byte; any other piece starts right after the current one.
    const bool shares = depth > 0 ? bit != 0 : !first && byte == m_offset;
    // A missing bit position is -1, so inside a structure it also counts as other than 0 and
    // shares.
    if (shares) {
        current = OrHexTextsAligned(current, piece);
        return;
    }
    // The first top-level piece goes to offset 0 whatever its byte position says.
    if (depth == 0 && first) {
        current = piece;
        return;
    }
    // Two hex digits make a byte: after "1A2B" the offset moves on by 2. While the current piece
    // is still empty it moves by 0, and the new piece fills that entry.
    m_offset += static_cast<std::int64_t>(current.size() / 2);
    m_pieces[m_offset] = piece;
}
