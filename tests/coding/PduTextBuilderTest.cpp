// PDU text assembly over hand-made parameter trees: the running offset, pieces that share a
// byte, gaps that byte positions never open, structures ordered by their children's positions,
// repeated fields on the response side, and leaves that cannot be encoded.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "coding/ConvertCodes.h"
#include "coding/PduTextBuilder.h"
#include "ConvertFixtures.h"

using namespace convertfixtures;

namespace {

// Declared early because the two classes refer to each other: a collection owns nodes, and a node
// may own a collection.
class Node;

// Owns its nodes and hands out plain pointers, which stay valid only as long as the collection.
// The order of items is the collection order the tests speak of.
class Nodes : public IPduTextParameters {
public:
    std::uint32_t GetPduCount() override { return static_cast<std::uint32_t>(items.size()); }
    IPduTextParameter* GetPduItem(std::uint32_t index) override;
    std::vector<std::unique_ptr<Node>> items;
};

// A runtime parameter: a leaf with a value record over its own database parameter, or a
// structure with children.
class Node : public IPduTextParameter {
public:
    // The position is written to the engine parameter rather than kept in the node, so the builder
    // has to get it through the database parameter.
    Node(std::int32_t byte, std::int32_t bit) : m_parameter(std::make_unique<ParameterUnderTest>("p"))
    {
        m_parameter->engine.bytePosition = byte;
        m_parameter->engine.bitPosition = bit;
    }

    // A leaf whose value is code in width bits of an unsigned integer.
    static std::unique_ptr<Node> Leaf(std::int32_t byte, std::int32_t bit, const std::string& code, std::int32_t width,
                                      const std::string& name = "leaf")
    {
        // An unsigned type with an IDENTICAL computation leaves the number as it is: code 34 in 8
        // bits is 22 in the PDU text. Codes are decimal, expected texts hexadecimal.
        auto node = std::make_unique<Node>(byte, bit);
        node->m_parameter->engine.SetDataObject(
            DataObject(Standard("A_UINT32"), PhysicalType("A_UINT32"), Compu("IDENTICAL")));
        node->record.Code = code;
        node->record.matchLen = width;
        node->record.name = name;
        return node;
    }
    // The presence of a collection, even an empty one, sets a structure apart from a leaf, whose
    // children pointer is null.
    static std::unique_ptr<Node> Structure(std::int32_t byte, std::int32_t bit)
    {
        auto node = std::make_unique<Node>(byte, bit);
        node->children = std::make_unique<Nodes>();
        return node;
    }
    // Call this only on a node made by Structure; a leaf has no collection to add to. The returned
    // reference survives later additions, since the vector moves the owning pointers and not the
    // nodes.
    Node& Add(std::unique_ptr<Node> child)
    {
        children->items.push_back(std::move(child));
        return *children->items.back();
    }

    IPduTextParameters* GetPduChildren() override { return children.get(); }
    CMCDDbParameter* GetPduDbParameter() override { return &m_parameter->db; }
    const MatchParamInfo& GetPduValueRecord() override { return record; }
    std::uint32_t GetPduDataType() override { return dataType; }
    bool HasPduMatchedLeaf() override { return matchedLeaf; }

    MatchParamInfo record;
    std::unique_ptr<Nodes> children;
    std::uint32_t dataType = 17;
    bool matchedLeaf = true;
    ParameterUnderTest& Parameter() { return *m_parameter; }

private:
    std::unique_ptr<ParameterUnderTest> m_parameter;
};

IPduTextParameter* Nodes::GetPduItem(std::uint32_t index)
{
    // Items are counted from 1: index 1 is items[0], while 0 and anything above the count give
    // null.
    return index >= 1 && index <= items.size() ? items[index - 1].get() : nullptr;
}

// Holds the top-level parameters and runs the builder over them. The failure fields describe the
// latest Request; Response leaves them alone.
struct Top {
    Nodes nodes;
    Node& Add(std::unique_ptr<Node> node)
    {
        nodes.items.push_back(std::move(node));
        return *nodes.items.back();
    }
    std::string Request()
    {
        // A new builder for each call, so no offset or failure carries over from an earlier build.
        CPduTextBuilder builder;
        const std::string pdu = builder.BuildFromRequestParameters(nodes);
        failed = builder.Failed();
        failedName = builder.FailedParameter();
        return pdu;
    }
    std::string Response()
    {
        CPduTextBuilder builder;
        return builder.BuildFromResponseParameters(nodes);
    }
    bool failed = false;
    std::string failedName;
};

}  // namespace

// 34 is 22, 241 is F1, and 144 in 16 bits is 0090.
TEST(PduTextBuilderTest, PiecesFollowOneAnotherWithoutGaps)
{
    Top top;
    top.Add(Node::Leaf(0, 0, "34", 8));
    top.Add(Node::Leaf(1, 0, "241", 8));
    top.Add(Node::Leaf(3, 0, "144", 16));
    EXPECT_EQ(top.Request(), "22F10090");
    EXPECT_FALSE(top.failed);
}

// 171 is AB and 205 is CD. Neither the two bytes before position 2 nor those between 2 and 5 are
// filled in.
TEST(PduTextBuilderTest, TheFirstPieceStartsTheTextWhateverItsBytePosition)
{
    Top top;
    top.Add(Node::Leaf(2, 0, "171", 8));
    top.Add(Node::Leaf(5, 0, "205", 8));
    EXPECT_EQ(top.Request(), "ABCD");
}

// 10 is A in the low half; 5 moved up by four bits is 50; 0A or 50 gives 5A.
TEST(PduTextBuilderTest, PiecesAtTheSameByteAreJoinedByOr)
{
    Top top;
    top.Add(Node::Leaf(0, 0, "10", 4));
    top.Add(Node::Leaf(0, 4, "5", 4));
    EXPECT_EQ(top.Request(), "5A");
}

// F0 meets the first byte of 0102: F0 or 01 is F1, and 02 stays as the second byte. The next piece
// then follows the longer of the two.
TEST(PduTextBuilderTest, PiecesOfDifferentLengthsAtOneByteJoinAlignedAtTheirFirstByte)
{
    Top top;
    top.Add(Node::Leaf(0, 0, "240", 8));
    top.Add(Node::Leaf(0, 0, "258", 16));
    top.Add(Node::Leaf(2, 0, "255", 8));
    EXPECT_EQ(top.Request(), "F102FF");
}

TEST(PduTextBuilderTest, EmptyAndHalfBytePiecesGiveTheirPlaceToTheNext)
{
    Top empty;
    empty.Add(Node::Leaf(0, 0, "170", 8));
    // An empty code is no error: it adds no text, and CC from position 2 comes directly after AA.
    empty.Add(Node::Leaf(1, 0, "", 8));
    empty.Add(Node::Leaf(2, 0, "204", 8));
    EXPECT_EQ(empty.Request(), "AACC");
    EXPECT_FALSE(empty.failed);

    Top half;
    half.Add(Node::Leaf(0, 0, "170", 8));
    // Built without Leaf so that it has no data object. Its 5 in four bits fills no whole byte,
    // and no trace of it is left in the CC that follows.
    Node& constant = half.Add(std::make_unique<Node>(1, 0));  // no data object element
    constant.record.Code = "5";
    constant.Parameter().engine.parameterType = coding::kParamCodedConst;
    constant.Parameter().engine.bitLength = 4;
    half.Add(Node::Leaf(2, 0, "204", 8));
    EXPECT_EQ(half.Request(), "AACC");
}

TEST(PduTextBuilderTest, StructureChildrenFollowTheirPositions)
{
    Top keyed;
    keyed.Add(Node::Leaf(0, 0, "49", 8));
    Node& structure = keyed.Add(Node::Structure(1, 0));
    // Added in reverse: 187 (BB) belongs at byte 1 and 170 (AA) at byte 0, so sorting gives AABB.
    structure.Add(Node::Leaf(1, 0, "187", 8));
    structure.Add(Node::Leaf(0, 0, "170", 8));
    structure.Add(Node::Leaf(-1, 0, "255", 8));  // no position: left out
    EXPECT_EQ(keyed.Request(), "31AABB");

    Top repeated;
    // Bit position 0 opens a new byte for each child, so 11 and 22 stay apart even at one byte
    // position; joined by OR they would be 33.
    Node& same = repeated.Add(Node::Structure(0, 0));
    same.Add(Node::Leaf(0, 0, "17", 8));
    same.Add(Node::Leaf(0, 0, "34", 8));
    same.Add(Node::Leaf(1, 0, "51", 8));
    EXPECT_EQ(repeated.Request(), "112233") << "a repeated key keeps the collection order";

    // When no child has a position, none is dropped and the collection order holds, unlike the
    // single unplaced child above.
    Top unplaced;
    Node& none = unplaced.Add(Node::Structure(0, 0));
    none.Add(Node::Leaf(-1, 0, "17", 8));
    none.Add(Node::Leaf(-1, 0, "34", 8));
    EXPECT_EQ(unplaced.Request(), "1122");

    Top empty;
    empty.Add(Node::Leaf(0, 0, "1", 8));
    // A structure without children neither adds text nor moves the offset, so 02 still follows 01.
    empty.Add(Node::Structure(1, 0));
    empty.Add(Node::Leaf(1, 0, "2", 8));
    EXPECT_EQ(empty.Request(), "0102");
}

// The second child differs from a repeated key by its bit position of 4: 01 or 20 gives 21, and 51
// then opens the next byte as 33.
TEST(PduTextBuilderTest, ChildrenWithABitPositionShareTheCurrentByte)
{
    Top top;
    Node& structure = top.Add(Node::Structure(0, 0));
    structure.Add(Node::Leaf(0, 0, "1", 4));
    structure.Add(Node::Leaf(0, 4, "2", 4));
    structure.Add(Node::Leaf(1, 0, "51", 8));
    EXPECT_EQ(top.Request(), "2133");
}

TEST(PduTextBuilderTest, RepeatedFields)
{
    // A field of two items of one byte each, on the request side.
    Top request;
    request.Add(Node::Leaf(0, 0, "98", 8));
    Node& field = request.Add(Node::Structure(1, 0));
    field.dataType = coding::kDataTypeRepeatedField;
    // Both items have the same positions, which count within the item, so the second one follows
    // the first as 02FF instead of overlaying 01FF.
    for (const std::string code : {"1", "2"}) {
        Node& item = field.Add(Node::Structure(0, 0));
        item.Add(Node::Leaf(0, 0, code, 8));
        item.Add(Node::Leaf(1, 0, "255", 8));
    }
    EXPECT_EQ(request.Request(), "6201FF02FF");

    // On the response side a field without a matched leaf adds nothing, and children keep the
    // collection order.
    Top response;
    response.Add(Node::Leaf(0, 0, "98", 8));
    // It holds a leaf that would encode as 01, so the missing 01 in the result shows that the
    // whole field was passed over.
    Node& unmatched = response.Add(Node::Structure(1, 0));
    unmatched.dataType = coding::kDataTypeRepeatedField;
    unmatched.matchedLeaf = false;
    unmatched.Add(Node::Leaf(0, 0, "1", 8));
    Node& structure = response.Add(Node::Structure(1, 0));
    structure.Add(Node::Leaf(1, 0, "187", 8));
    structure.Add(Node::Leaf(0, 0, "170", 8));
    // The request side would leave this child out beside placed ones; here it stays and adds CC.
    structure.Add(Node::Leaf(-1, 0, "204", 8));
    EXPECT_EQ(response.Response(), "62BBAACC");
}

// The broken leaf adds nothing and the build goes on, giving 22 and then 01. The text alone
// therefore does not reveal the failure; a caller has to ask Failed().
TEST(PduTextBuilderTest, ALeafThatCannotBeEncodedFailsTheBuild)
{
    Top top;
    top.Add(Node::Leaf(0, 0, "34", 8));
    top.Add(Node::Leaf(1, 0, "not a number", 8, "broken"));
    top.Add(Node::Leaf(2, 0, "1", 8));
    EXPECT_EQ(top.Request(), "2201");
    EXPECT_TRUE(top.failed);
    EXPECT_EQ(top.failedName, "broken");
}

// Rows are left, right and result. Alignment is by the first digit, not the last: 0F with F gives
// FF. Letters come out in upper case, as 0f with 10 shows.
TEST(PduTextBuilderTest, AlignedOr)
{
    const std::vector<std::vector<std::string>> cases = {
        {"0F", "F0", "FF"}, {"0f", "10", "1F"}, {"0F", "F", "FF"}, {"F0", "0102", "F102"},
        {"", "AB", "AB"},   {"", "", ""},       {"G1", "01", "01"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OrHexTextsAligned(c[0], c[1]), c[2]) << c[0] << " | " << c[1];
}
