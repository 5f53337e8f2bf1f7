// The request side over the public sample databases: for every simple top-level parameter of
// every request that carries a data object, a coded value is encoded into a PDU, matched back,
// its physical value converted again and encoded again. The coded text and the piece must come
// back unchanged. Skipped without the samples.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <tinyxml.h>

#include "coding/Convert.h"
#include "coding/Encoder.h"
#include "coding/MatchFacade.h"
#include "database/DataMediator.h"
#include "database/DbLocation.h"
#include "database/DbParameter.h"
#include "database/DbRequest.h"
#include "interface/IMCDConstraint.h"
#include "interface/IMCDDbDiagComPrimitive.h"
#include "interface/IMCDDbLocation.h"
#include "interface/IMCDDbLogicalLink.h"
#include "interface/IMCDDbRequest.h"
#include "interface/IMCDDbVehicleInformation.h"
#include "support/ErrorExpect.h"
#include "support/SystemFixture.h"

namespace fs = boost::filesystem;
using testsupport::ShortNameOf;

namespace {

// parameters counts those for which a coded value was found, checked those that passed each
// comparison. Failures are collected as text so that one bad parameter does not end the walk.
struct Tally {
    int parameters = 0, checked = 0;
    std::vector<std::string> failures;
};

// Passes null through, so calls can be chained down the tree and a missing element anywhere ends
// as null.
const TiXmlElement* Child(const TiXmlElement* e, const char* name)
{
    return e ? e->FirstChildElement(name) : nullptr;
}

// A missing element and a missing attribute both give an empty text, which the caller compares
// like any other. The test for null is needed because a std::string must not be built from a null
// pointer.
std::string Attribute(const TiXmlElement* e, const char* name)
{
    const char* value = e ? e->Attribute(name) : nullptr;
    return value ? value : "";
}

// A coded value the parameter's data allows: a text table's first entry, else a small number
// or a short text that fits its width; empty when the coding is none of these.
std::string CodedValueFor(CMCDDbParameter* parameter, const TiXmlElement* dataObject, std::int32_t bits)
{
    const TiXmlElement* coded = Child(dataObject, "DIAG-CODED-TYPE");
    const std::string base = Attribute(coded, "BASE-DATA-TYPE");
    const std::string kind = Attribute(coded, "xsi:type");
    const std::string encoding = Attribute(coded, "BASE-TYPE-ENCODING");
    // A bit mask can clear bits of the value, as 0F turns 171 into 11, so the coded text would not
    // come back unchanged. Other length kinds are left out as well.
    if (kind != "STANDARD-LENGTH-TYPE" || Child(coded, "BIT-MASK"))
        return "";
    const TiXmlElement* method = Child(dataObject, "COMPU-METHOD");
    const TiXmlElement* category = Child(method, "CATEGORY");
    // GetText gives null for an element without text, hence the second test.
    const std::string compu = category && category->GetText() ? category->GetText() : "";
    if (compu == "TEXTTABLE") {
        try {
            // Items count from 1, so index 1 is the first entry and an empty table must be turned
            // away before it is asked for.
            asam::IMCDTextTableElements* elements = parameter->GetTextTableElements();
            if (!elements || elements->GetCount() == 0)
                return "";
            ValueText lower{}, upper{};
            elements->GetItemByIndex(1)->GetInterval()->GetLowerLimit(&lower);
            elements->GetItemByIndex(1)->GetInterval()->GetUpperLimit(&upper);
            // Only an entry whose two limits are the same text is used. A range such as 2 to 4 has
            // several coded values behind one text, so the way back need not give the one that was
            // sent.
            return std::string(lower.text) == upper.text ? lower.text : "";
        } catch (...) {
            // A table that cannot be read makes the parameter one to skip, not a failure.
            return "";
        }
    }
    if (compu != "IDENTICAL" && compu != "LINEAR")
        return "";
    // The mask keeps the low bits - 1 bits, so the top bit stays clear and a signed type reads the
    // number as positive. Eight bits give 0x62 & 0x7F = 98, four bits give 0x5E & 7 = 6, one bit
    // gives 0. At 32 bits the mask is 0 - 1u, all ones, and the value is 122.
    if ((base == "A_UINT32" || base == "A_INT32") && bits >= 1 && bits <= 32 && (encoding.empty() || encoding == "NONE"))
        return std::to_string((0x5Au + static_cast<std::uint32_t>(bits)) & ((bits >= 32 ? 0 : (1u << (bits - 1))) - 1u));
    // One letter for each byte, so 16 bits give aa and the text fills its width exactly, as the
    // encoder demands.
    if (base == "A_ASCIISTRING" && bits > 0 && bits % 8 == 0 && bits <= 64)
        return std::string(static_cast<std::size_t>(bits / 8), 'a');
    // Two hex digits for each byte, so 16 bits give CCCC.
    if (base == "A_BYTEFIELD" && bits > 0 && bits % 8 == 0 && bits <= 64)
        return std::string(static_cast<std::size_t>(bits / 4), 'C');
    return "";
}

// A test imports a sample, walks its project with RoundTripProject, which hands each fitting
// parameter to RoundTrip, and reports the shared Tally at the end through Expect.
class EncoderSamplesTest : public testsupport::StoreTest {
protected:
    // The file's stem becomes the project name. RoundTripProject must be given the same name, and
    // only after this call.
    void ImportSample(const fs::path& pdx)
    {
        ASSERT_TRUE(System()->ImportProject(pdx.string(), pdx.stem().string(), "sample")) << pdx;
    }

    void RoundTrip(Tally& tally, const std::string& where, CDataMediator* mediator, CMCDDbParameter* parameter)
    {
        OdxElementNode* dataObject = parameter->GetEngineElement()->GetXmlElement();
        const std::int32_t bits = parameter->GetBitLength();
        // An empty text means no data object or a coding that is not covered. Such a parameter is
        // passed over without being counted.
        const std::string code = dataObject ? CodedValueFor(parameter, dataObject, bits) : "";
        if (code.empty())
            return;
        ++tally.parameters;
        const std::string key = "sample-request";
        MatchParamInfo record;
        record.Key = key;
        record.Code = code;
        // The encoder takes the width of a value from the record, not from the parameter, so it
        // has to be set here.
        record.matchLen = bits;
        CCodedValueEncoder encoder;
        const std::string piece = encoder.Encode(parameter, record);
        if (piece.empty()) {
            tally.failures.push_back(where + ": " + code + " not encoded: " + encoder.ErrorText());
            return;
        }

        // Matched behind one byte already matched, at the parameter's own bit position.
        mediator->RemoveValueTable(key);
        // Stands for the leading byte 5A, so that the parameter, as ID 2, starts at byte 1.
        MatchParamInfo before;
        before.ID = 1;
        before.matchLen = 8;
        before.IsMatched = MatchParamInfo::kValid;
        before.Key = key;
        mediator->StoreValueRecord(key, before, false);
        MatchParamInfo toMatch;
        toMatch.ID = 2;
        toMatch.Key = key;
        toMatch.StartBytePos = 1;
        toMatch.StartBitPos = parameter->GetEngineElement()->GetBitPosition();
        toMatch.PduText = "5A" + piece;
        CFacadeMatchParamMeth match(parameter, mediator, toMatch);
        match.Match();
        const MatchParamInfo matched = match.TakeRecord();
        // The mediator belongs to the location and serves its other parameters too, under the same
        // key. If an error is raised before this line, the removal at the start of the next trip
        // clears the table.
        mediator->RemoveValueTable(key);
        // The result is judged by the record and not by what Match returned: it must be marked
        // valid and carry the very text that was encoded.
        if (matched.IsMatched != MatchParamInfo::kValid || matched.Code != code) {
            tally.failures.push_back(where + ": " + code + " as " + piece + " matched " + matched.Code + " (" +
                                     std::to_string(matched.IsMatched) + ") " + matched.Err);
            return;
        }

        // Only the key and the physical value are carried over, so a correct Code can come from
        // nowhere but the conversion.
        MatchParamInfo again;
        again.Key = key;
        again.Phy = matched.Phy;
        CFacadeConvertParamMeth convert(mediator);
        if (!convert.Convert(parameter, again, false) || again.Code != code) {
            tally.failures.push_back(where + ": physical " + matched.Phy + " converted to " + again.Code +
                                     " expected " + code + " " + again.Err);
            return;
        }
        CCodedValueEncoder reencoder;
        const std::string second = reencoder.Encode(parameter, again);
        // An equal Code does not prove an equal piece, since the width also shapes it; the second
        // encoding has to agree byte for byte.
        if (second != piece) {
            tally.failures.push_back(where + ": encoded again as " + second + " expected " + piece);
            return;
        }
        ++tally.checked;
    }

    // Goes from vehicle information through logical links and locations to the primitives and
    // their request parameters. Collections count from 1, so each loop runs up to and including
    // GetCount. A location reached through several links is tested once for each.
    void RoundTripProject(const std::string& project, Tally& tally)
    {
        asam::IMCDDbVehicleInformations* vehicles =
            System()->SelectProjectByName(project)->GetDbProject()->GetDbVehicleInformations();
        for (std::uint32_t v = 1; v <= vehicles->GetCount(); ++v) {
            asam::IMCDDbLogicalLinks* links = vehicles->GetItemByIndex(v)->GetDbLogicalLinks();
            for (std::uint32_t l = 1; l <= links->GetCount(); ++l) {
                asam::IMCDDbLocation* location = links->GetItemByIndex(l)->GetDbLocation();
                CDataMediator* mediator = dynamic_cast<CMCDDbLocation*>(location)->Mediator();
                asam::IMCDDbDiagComPrimitives* primitives = location->GetDbDiagComPrimitives();
                for (std::uint32_t p = 1; p <= primitives->GetCount(); ++p) {
                    asam::IMCDDbDiagComPrimitive* primitive = primitives->GetItemByIndex(p);
                    asam::IMCDDbRequest* request = nullptr;
                    // Getting the request may raise an error. It is caught here, request stays
                    // null, and the primitive is passed over without a failure.
                    testsupport::Capture([&] { request = primitive->GetDbRequest(); });
                    asam::IMCDDbRequestParameters* parameters = nullptr;
                    if (request)
                        testsupport::Capture([&] { parameters = request->GetDbRequestParameters(); });
                    // The null test comes first and is part of the loop condition, so a primitive
                    // without parameters just runs no round.
                    for (std::uint32_t i = 1; parameters && i <= parameters->GetCount(); ++i) {
                        auto* shell = dynamic_cast<CMCDDbRequestParameter*>(parameters->GetItemByIndex(i));
                        CMCDDbParameter* parameter = shell ? shell->GetInnerParameter() : nullptr;
                        // The null test has to stay in front, because the two calls after it use
                        // the pointer.
                        if (!parameter || parameter->IsComplex() || parameter->GetParameterType() != 0x7001)
                            continue;
                        const std::string where =
                            ShortNameOf(location) + "/" + ShortNameOf(primitive) + "/" + ShortNameOf(parameter);
                        // An error raised inside one round trip ends that trip only; it becomes a
                        // line in the tally and the walk goes on.
                        testsupport::RaisedError raised =
                            testsupport::Capture([&] { RoundTrip(tally, where, mediator, parameter); });
                        if (raised.raised)
                            tally.failures.push_back(where + ": raised " + std::to_string(raised.code));
                    }
                }
            }
        }
    }

    void Expect(const Tally& tally)
    {
        // A walk that found nothing to test would have no failures either, so at least one
        // completed trip is required.
        EXPECT_GT(tally.checked, 0);
        RecordProperty("checked", tally.checked);
        for (const std::string& failure : tally.failures)
            ADD_FAILURE() << failure;
    }
};

}  // namespace

TEST_F(EncoderSamplesTest, SomersaultRequestValuesComeBackThroughMatchingAndConversion)
{
    SKIP_WITHOUT_SAMPLES();
    ImportSample(testsupport::SamplesDir() / "somersault" / "somersault.pdx");
    Tally tally;
    RoundTripProject("somersault", tally);
    Expect(tally);
}

TEST_F(EncoderSamplesTest, OpensovdRequestValuesComeBackThroughMatchingAndConversion)
{
    // The directory iterator below throws when the directory is missing, so the skip has to come
    // first.
    SKIP_WITHOUT_SAMPLES();
    Tally tally;
    // One tally serves all the projects, so a project without a usable parameter does not fail the
    // test as long as another has one.
    for (fs::directory_iterator entry(testsupport::SamplesDir() / "opensovd-cda"), end; entry != end; ++entry) {
        if (entry->path().extension() != ".pdx")
            continue;
        // Names the file for failures reported inside the loop, such as a failed import. Those in
        // the tally are reported after the loop and are told apart by their own text.
        SCOPED_TRACE(entry->path().string());
        ImportSample(entry->path());
        RoundTripProject(entry->path().stem().string(), tally);
    }
    Expect(tally);
}
