// Matching over the public sample databases: for every positive response of every service, a
// response PDU is made from the ODX data (coded constants as the data gives them, values with a
// known pattern, a text table's first entry) and every VALUE, CODED-CONST and MATCHING-REQUEST-
// PARAM parameter before the first structured one is matched through the facade, as a decoding
// loop files them. Each must give the value its data implies. Skipped without the samples.

#include <cstring>
#include <string>
#include <vector>

#include <boost/property_tree/json_parser.hpp>
#include <boost/property_tree/ptree.hpp>
#include <gtest/gtest.h>

#include "coding/CodedType.h"
#include "coding/MatchFacade.h"
#include "database/DataMediator.h"
#include "database/DbLocation.h"
#include "database/DbParameter.h"
#include "database/DbResponse.h"
#include "engine/api/OdxElements.h"
#include "interface/IMCDConstraint.h"
#include "interface/IMCDDbDiagComPrimitive.h"
#include "interface/IMCDDbLocation.h"
#include "interface/IMCDDbLogicalLink.h"
#include "interface/IMCDDbResponse.h"
#include "interface/IMCDDbVehicleInformation.h"
#include "support/ErrorExpect.h"
#include "support/SystemFixture.h"

namespace fs = boost::filesystem;
using testsupport::ShortNameOf;

namespace {

// A PDU under construction: values are ORed in at a byte and bit position, high byte first.
class PduBuilder {
public:
    void Place(std::uint64_t byte, std::uint32_t bit, std::uint32_t bits, std::uint64_t value)
    {
        const std::uint64_t piece = (bit + bits + 7) / 8;
        if (m_bytes.size() < byte + piece)
            m_bytes.resize(byte + piece, 0);
        for (std::uint32_t k = 0; k < bits; ++k) {
            if (!((value >> k) & 1u))
                continue;
            const std::uint32_t at = bit + k;
            m_bytes[byte + piece - 1 - at / 8] |= static_cast<std::uint8_t>(1u << (at % 8));
        }
    }
    void Reserve(std::uint64_t end)
    {
        if (m_bytes.size() < end)
            m_bytes.resize(end, 0);
    }
    std::string Hex() const
    {
        static const char digits[] = "0123456789ABCDEF";
        std::string hex;
        for (std::uint8_t b : m_bytes) {
            hex.push_back(digits[b >> 4]);
            hex.push_back(digits[b & 15]);
        }
        return hex;
    }
    std::uint64_t Size() const { return m_bytes.size(); }

private:
    std::vector<std::uint8_t> m_bytes;
};

// What one parameter of the response should match to.
struct Expected {
    CMCDDbParameter* parameter = nullptr;
    std::string name;
    std::uint32_t type = 0;
    bool checkCode = false, checkPhy = false;
    std::string code, phy;
};

struct Tally {
    int responses = 0, parameters = 0, checked = 0;
    std::vector<std::string> failures;
};

std::uint64_t Mask(std::uint32_t bits) { return bits >= 64 ? ~0ull : (1ull << bits) - 1; }

// A plain number that the pattern can stand for: fixed length, not masked, high byte first.
bool IsPlainNumber(const CodedType& coded, std::int32_t bits)
{
    return coded.lengthKind == CodedLengthKind::StandardLength && *coded.bitMask == '\0' && coded.highLow &&
           coded.encoding == CodedEncoding::None && bits >= 1 && bits <= 32 &&
           (coded.baseType == CodedBaseType::UInt32 || coded.baseType == CodedBaseType::Int32);
}

std::string SignedText(std::uint64_t value, std::uint32_t bits)
{
    if (bits < 64 && (value >> (bits - 1)) & 1u)
        return std::to_string(static_cast<std::int64_t>(value) - static_cast<std::int64_t>(1ull << bits));
    return std::to_string(value);
}

// The first text-table entry with an integer lower limit, as (value, text).
bool FirstTableEntry(CMCDDbParameter* parameter, std::uint64_t& value, std::string& text)
{
    try {
        asam::IMCDTextTableElements* elements = parameter->GetTextTableElements();
        if (!elements || elements->GetCount() == 0)
            return false;
        asam::IMCDTextTableElement* element = elements->GetItemByIndex(1);
        ValueText lower{};
        element->GetInterval()->GetLowerLimit(&lower);
        char* end = nullptr;
        const long long parsed = std::strtoll(lower.text, &end, 10);
        if (end == lower.text || *end != '\0' || parsed < 0)
            return false;
        char name[256] = {};
        element->GetLongName(name);
        value = static_cast<std::uint64_t>(parsed);
        text = name;
        return true;
    } catch (...) {
        return false;
    }
}

// Matches the parameter as the decoding loop does (its own positions, the parameter's data type,
// the next ID of the key) and files the result.
MatchParamInfo MatchAndFile(CMCDDbParameter* parameter, CDataMediator* mediator, const std::string& key,
                            const std::string& pdu, std::int32_t id)
{
    MatchParamInfo record;
    record.ID = id;
    record.Key = key;
    record.PduText = pdu;
    record.StartBytePos = parameter->GetEngineElement()->GetBytePosition();
    record.StartBitPos = parameter->GetEngineElement()->GetBitPosition();
    record.DataType = static_cast<std::int32_t>(parameter->GetDataType());
    CFacadeMatchParamMeth facade(parameter, mediator, record);
    facade.Match();
    MatchParamInfo matched = facade.TakeRecord();
    mediator->StoreValueRecord(key, matched, false);
    return matched;
}

// Every location that the project's logical links lead to.
std::vector<asam::IMCDDbLocation*> LocationsOf(asam::IMCDDbVehicleInformations* vehicles)
{
    std::vector<asam::IMCDDbLocation*> locations;
    for (std::uint32_t v = 1; v <= vehicles->GetCount(); ++v) {
        asam::IMCDDbLogicalLinks* links = vehicles->GetItemByIndex(v)->GetDbLogicalLinks();
        for (std::uint32_t l = 1; l <= links->GetCount(); ++l)
            locations.push_back(links->GetItemByIndex(l)->GetDbLocation());
    }
    return locations;
}

class MatchSamplesTest : public testsupport::StoreTest {
protected:
    void ImportSample(const fs::path& pdx)
    {
        ASSERT_TRUE(System()->ImportProject(pdx.string(), pdx.stem().string(), "sample")) << pdx;
    }

    // Builds the PDU of one response and the expectations of its leading simple parameters.
    void MatchResponse(Tally& tally, const std::string& where, CDataMediator* mediator, asam::IMCDDbResponse* response)
    {
        asam::IMCDDbResponseParameters* parameters = response->GetDbResponseParameters();
        PduBuilder pdu;
        std::vector<Expected> expected;
        std::uint64_t next = 0;  // the byte after the previous parameter
        for (std::uint32_t i = 1; parameters && i <= parameters->GetCount(); ++i) {
            auto* shell = dynamic_cast<CMCDDbResponseParameter*>(parameters->GetItemByIndex(i));
            CMCDDbParameter* parameter = shell ? shell->GetInnerParameter() : nullptr;
            if (!parameter || parameter->IsComplex())
                break;
            Expected e;
            e.parameter = parameter;
            e.name = ShortNameOf(parameter);
            e.type = parameter->GetParameterType();
            const std::int32_t bits = parameter->GetBitLength();
            const std::int32_t bytePos = parameter->GetEngineElement()->GetBytePosition();
            const std::int32_t bitPos = parameter->GetEngineElement()->GetBitPosition();
            if (bits < 0 || (e.type != 0x7001 && e.type != 0x7003 && e.type != 0x7006))
                break;
            const std::uint64_t byte = bytePos < 0 ? next : static_cast<std::uint64_t>(bytePos);
            const std::uint32_t bit = static_cast<std::uint32_t>(bitPos < 0 ? 0 : bitPos);
            const std::uint64_t value = (0x5Aull + 13ull * i) & Mask(static_cast<std::uint32_t>(bits));
            if (e.type == 0x7003) {
                ValueText constant{}, coded{};
                parameter->GetDefaultValue(&constant);
                parameter->GetCodedDefaultValue(&coded);
                if (bits > 64 || bits % 4 != 0)
                    break;
                pdu.Place(byte, bit, static_cast<std::uint32_t>(bits), std::strtoull(constant.text, nullptr, 16));
                e.checkCode = e.checkPhy = true;
                e.phy = constant.text;
                e.code = coded.text;
            } else if (e.type == 0x7006) {
                if (bits > 64 || bits % 8 != 0 || bit != 0)
                    break;
                pdu.Place(byte, 0, static_cast<std::uint32_t>(bits), value);
                e.checkCode = e.checkPhy = true;
                e.code = std::to_string(value);
                PduBuilder piece;
                piece.Place(0, 0, static_cast<std::uint32_t>(bits), value);
                e.phy = piece.Hex();
            } else {
                OdxElementNode* xml = parameter->GetEngineElement()->GetXmlElement();
                const CodedType coded = ReadCodedType(xml);
                if (coded.lengthKind != CodedLengthKind::StandardLength)
                    break;
                pdu.Reserve(byte + (bit + static_cast<std::uint64_t>(bits) + 7) / 8);
                if (IsPlainNumber(coded, bits)) {
                    std::uint64_t placed = value;
                    std::string text;
                    const std::string category = xml ? GetCategory(xml) : "";
                    if (category == "TEXTTABLE" && FirstTableEntry(parameter, placed, text) &&
                        placed <= Mask(static_cast<std::uint32_t>(bits))) {
                        e.checkPhy = true;
                        e.phy = text;
                    } else if (category == "TEXTTABLE") {
                        placed = 0;
                    }
                    pdu.Place(byte, bit, static_cast<std::uint32_t>(bits), placed);
                    e.checkCode = true;
                    e.code = coded.baseType == CodedBaseType::Int32 ? SignedText(placed, static_cast<std::uint32_t>(bits))
                                                                    : std::to_string(placed);
                }
            }
            next = byte + (bit + static_cast<std::uint64_t>(bits) + 7) / 8;
            expected.push_back(e);
        }
        if (expected.empty())
            return;
        ++tally.responses;
        const std::string key = "sample-key";
        mediator->RemoveValueTable(key);
        const std::string hex = pdu.Hex();
        for (std::size_t k = 0; k < expected.size(); ++k) {
            const Expected& e = expected[k];
            const MatchParamInfo matched = MatchAndFile(e.parameter, mediator, key, hex, static_cast<std::int32_t>(k + 1));
            ++tally.parameters;
            const std::string at = where + "/" + e.name + " in " + hex;
            // A value whose computation refuses the pattern says why.
            if (matched.IsMatched != 1 && !(e.type == 0x7001 && !e.checkPhy && !matched.Err.empty())) {
                tally.failures.push_back(at + ": IsMatched " + std::to_string(matched.IsMatched) + " " + matched.Err);
                continue;
            }
            if (matched.IsMatched != 1)
                continue;
            if (e.checkCode && matched.Code != e.code)
                tally.failures.push_back(at + ": Code " + matched.Code + " expected " + e.code);
            if (e.checkPhy && matched.Phy != e.phy)
                tally.failures.push_back(at + ": Phy " + matched.Phy + " expected " + e.phy);
            if (e.checkCode || e.checkPhy)
                ++tally.checked;
        }
        mediator->RemoveValueTable(key);
    }

    static std::string GetCategory(const TiXmlElement* dataObject)
    {
        const TiXmlElement* method = dataObject->FirstChildElement("COMPU-METHOD");
        const TiXmlElement* category = method ? method->FirstChildElement("CATEGORY") : nullptr;
        return category && category->GetText() ? category->GetText() : "";
    }

    Tally MatchProject(const std::string& project)
    {
        Tally tally;
        for (asam::IMCDDbLocation* location :
             LocationsOf(System()->SelectProjectByName(project)->GetDbProject()->GetDbVehicleInformations())) {
            CDataMediator* mediator = dynamic_cast<CMCDDbLocation*>(location)->Mediator();
            asam::IMCDDbDiagComPrimitives* primitives = location->GetDbDiagComPrimitives();
            for (std::uint32_t p = 1; p <= primitives->GetCount(); ++p) {
                asam::IMCDDbDiagComPrimitive* primitive = primitives->GetItemByIndex(p);
                asam::IMCDDbResponses* responses = nullptr;
                testsupport::Capture([&] { responses = primitive->GetDbResponsesByType(0x6F01); });
                for (std::uint32_t r = 1; responses && r <= responses->GetCount(); ++r) {
                    asam::IMCDDbResponse* response = responses->GetItemByIndex(r);
                    const std::string where =
                        ShortNameOf(location) + "/" + ShortNameOf(primitive) + "/" + ShortNameOf(response);
                    testsupport::RaisedError raised =
                        testsupport::Capture([&] { MatchResponse(tally, where, mediator, response); });
                    if (raised.raised)
                        tally.failures.push_back(where + ": raised " + std::to_string(raised.code));
                }
            }
        }
        return tally;
    }

    asam::IMCDDbLocation* LocationNamed(const std::string& project, const std::string& name)
    {
        for (asam::IMCDDbLocation* location :
             LocationsOf(System()->SelectProjectByName(project)->GetDbProject()->GetDbVehicleInformations()))
            if (ShortNameOf(location) == name)
                return location;
        return nullptr;
    }

    void Expect(const Tally& tally)
    {
        EXPECT_GT(tally.responses, 0);
        EXPECT_GT(tally.checked, 0);
        for (const std::string& failure : tally.failures)
            ADD_FAILURE() << failure;
    }
};

}  // namespace

TEST_F(MatchSamplesTest, SomersaultResponsesMatchTheValuesTheirDataImplies)
{
    SKIP_WITHOUT_SAMPLES();
    ImportSample(testsupport::SamplesDir() / "somersault" / "somersault.pdx");
    Expect(MatchProject("somersault"));
}

TEST_F(MatchSamplesTest, OpensovdResponsesMatchTheValuesTheirDataImplies)
{
    SKIP_WITHOUT_SAMPLES();
    for (fs::directory_iterator entry(testsupport::SamplesDir() / "opensovd-cda"), end; entry != end; ++entry) {
        if (entry->path().extension() != ".pdx")
            continue;
        SCOPED_TRACE(entry->path().string());
        ImportSample(entry->path());
        Expect(MatchProject(entry->path().stem().string()));
    }
}

// The reference decodings of somersault's positive responses: every leading simple parameter
// that the reference gives a plain number or text for decodes to it (Code for constants and
// repeated request bytes, Phy for values; floating-point values are formatted otherwise here).
TEST_F(MatchSamplesTest, SomersaultReferenceResponsesDecodeAsTheReferenceDid)
{
    SKIP_WITHOUT_SAMPLES();
    const fs::path vectors = testsupport::SamplesDir().parent_path() / "vectors" / "somersault.vectors.json";
    if (!fs::exists(vectors))
        GTEST_SKIP() << "no reference vectors at " << vectors;
    ImportSample(testsupport::SamplesDir() / "somersault" / "somersault.pdx");
    boost::property_tree::ptree root;
    boost::property_tree::read_json(vectors.string(), root);
    int compared = 0;
    for (const auto& entry : root.get_child("cases")) {
        const boost::property_tree::ptree& c = entry.second;
        if (c.get("kind", "") != "response" || c.get("outcome", "") != "decoded" ||
            c.get("decoded_as_kind", "") != "POS-RESPONSE")
            continue;
        const std::string id = c.get("id", "");
        SCOPED_TRACE(id);
        asam::IMCDDbLocation* location = LocationNamed("somersault", c.get("layer", ""));
        ASSERT_NE(location, nullptr);
        CDataMediator* mediator = dynamic_cast<CMCDDbLocation*>(location)->Mediator();
        asam::IMCDDbResponse* response = nullptr;
        testsupport::Capture([&] {
            response = location->GetDbDiagComPrimitives()
                           ->GetItemByName(c.get("service", ""))
                           ->GetDbResponsesByType(0x6F01)
                           ->GetItemByName(c.get("decoded_as", ""));
        });
        ASSERT_NE(response, nullptr);
        const std::string hex = c.get("hex", "");
        const std::string key = "vector-key";
        mediator->RemoveValueTable(key);
        asam::IMCDDbResponseParameters* parameters = response->GetDbResponseParameters();
        for (std::uint32_t i = 1; i <= parameters->GetCount(); ++i) {
            CMCDDbParameter* parameter =
                dynamic_cast<CMCDDbResponseParameter*>(parameters->GetItemByIndex(i))->GetInnerParameter();
            if (parameter->IsComplex())
                break;
            const std::string name = ShortNameOf(parameter);
            const MatchParamInfo matched = MatchAndFile(parameter, mediator, key, hex, static_cast<std::int32_t>(i));
            const auto reference = c.get_child_optional("params." + name);
            if (!reference || !reference->empty())
                continue;
            const std::string value = reference->data();
            const std::uint32_t type = parameter->GetParameterType();
            if ((type != 0x7001 && type != 0x7003 && type != 0x7006) ||
                (value.find_first_of(".eE") != std::string::npos && type == 0x7001))
                continue;
            EXPECT_EQ(matched.IsMatched, 1) << name << " " << matched.Err;
            EXPECT_EQ(type == 0x7001 ? matched.Phy : matched.Code, value) << name;
            ++compared;
        }
        mediator->RemoveValueTable(key);
    }
    EXPECT_GT(compared, 150);
}
