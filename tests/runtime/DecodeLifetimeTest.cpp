// Parameters that go while the mediator still knows their key: children rebuilt by a source
// value, whole collections dropped without their key being released, and a new decoding under
// the same key. Every link the parameters registered is fired again afterwards; no record may
// reach a parameter that has gone (the address sanitizer watches).

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "database/DataMediator.h"
#include "runtime/DecodeCodes.h"
#include "runtime/DecodeFixture.h"
#include "system/TextHelpers.h"

using decodetest::At;
using decodetest::Flat;

namespace {

class DecodeLifetimeTest : public decodetest::DecodeFixture {
protected:
    void Set(CMCDResponseParameter* parameter, const std::string& text)
    {
        LongValueText value{};
        CopyText(value.text, sizeof value.text, text);
        try {
            parameter->SetValue(&value);
        } catch (const asam::CMCDException&) {
        }
    }

    // Hands a record to every target the key may hold, under every source kind.
    void FireEverything()
    {
        std::vector<std::string> links = {m_key, "DS.P.RowKey", "DS.P.LengthKey", ""};
        for (int id = 0; id < 40; ++id)
            links.push_back(std::to_string(id));
        for (const std::string& link : links) {
            for (std::int32_t kind : {decodecode::kSourceLength, decodecode::kSourceTableKey,
                                      decodecode::kSourceTroubleCode, decodecode::kSourceOther}) {
                MatchParamInfo record;
                record.Key = m_key;
                record.LookupText = link;
                record.Phy = "2";
                record.Code = "2";
                record.IsMatched = MatchParamInfo::kValid;
                try {
                    CDataMediator::OnResponseValueChanged(Mediator(), record, kind);
                } catch (const asam::CMCDException&) {
                }
            }
        }
    }
};

TEST_F(DecodeLifetimeTest, ATableKeyRebuildsTheStructureItSelects)
{
    auto parameters = Decode("TableKey", "620107");
    CMCDResponseParameter* key = At(parameters.get(), "RowKey");
    Set(key, "2");
    EXPECT_EQ(Flat(At(parameters.get(), "RowData")->Children().get()), "Q=ERROR VALUE");
    Set(key, "1");
    EXPECT_EQ(Flat(At(parameters.get(), "RowData")->Children().get()), "P=ERROR VALUE");
    // A key that selects nothing drops the children and raises nothing.
    Set(key, "9");
    EXPECT_FALSE(At(parameters.get(), "RowData")->Children());
    EXPECT_TRUE(At(parameters.get(), "RowData")->HasError());
}

TEST_F(DecodeLifetimeTest, NoRecordReachesAParameterThatHasGone)
{
    struct Text {
        const char* service;
        const char* hex;
    } texts[] = {{"TableKey", "620107"},          {"EnvironmentList", "590000120064070800001300C809"},
                 {"Environment", "5900001200640708"}, {"Multiplexer", "620107"},
                 {"LengthKey", "6203AABBCC"},     {"Nested", "620501020304"}};
    for (const Text& text : texts) {
        SCOPED_TRACE(text.service);
        auto parameters = Decode(text.service, text.hex);
        // Rebuild children by setting every top-level value a few times over.
        for (const char* value : {"2", "1", "000012", "000013", "9"})
            for (CMCDResponseParameter* parameter : parameters->Parameters())
                Set(parameter, value);
        FireEverything();
        // A second decoding under the same key, then the first collection goes without its key
        // being released.
        auto again = BuildResponseParameters(DbResponse(text.service), m_key, Mediator());
        parameters.reset();
        FireEverything();
        again.reset();
        FireEverything();
    }
}

TEST_F(DecodeLifetimeTest, EachEnvironmentBlockFollowsItsOwnTroubleCode)
{
    auto parameters = Decode("EnvironmentList", "590000120064070800001300C809");
    ASSERT_TRUE(At(parameters.get(), "Records/Env_1/Override"));
    ASSERT_TRUE(At(parameters.get(), "Records/Env_2/Shared"));
    EXPECT_FALSE(At(parameters.get(), "Records/Env_2/Override"));
}

}  // namespace
