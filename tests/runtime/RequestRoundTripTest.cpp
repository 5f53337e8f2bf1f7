// Round trips over every request of our fixtures and of the somersault sample: each settable
// parameter gets the first of a few plain values that its conversion accepts, the request's PDU
// is read, handed to a fresh request of the same service, and must give the same values and
// the same PDU back.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "interface/MCDException.h"
#include "runtime/RequestFixture.h"

using namespace requesttest;

namespace {

const char* const kCandidates[] = {"1", "0", "01", "true", "A", "0.5", "12AB3C"};

// Kinds a request handed in does not expand: such a request cannot come back.
bool IsUnexpanded(std::uint32_t d) { return d == 15 || d == 16 || d == 24 || d == 28 || d == 29 || d == 30; }

// Sets every leaf below the collection to the first candidate it accepts; structures chosen by
// a key are walked once the key is set. Each value taken is noted as (path, value); false when a
// kind that cannot come back was met.
bool SetAll(asam::IMCDRequestParameters* parameters, const std::string& prefix,
            std::vector<std::pair<std::string, std::string>>& taken)
{
    if (!parameters)
        return true;
    bool comesBack = true;
    const std::uint32_t count = parameters->GetCount();
    for (std::uint32_t i = 1; i <= count; ++i) {
        asam::IMCDRequestParameter* parameter = nullptr;
        try {
            parameter = parameters->GetItemByIndex(i);
        } catch (asam::CMCDException&) {
            continue;
        }
        std::vector<NameSlot> names(count);
        parameters->GetNames(names.data());
        const std::string path = prefix + names[i - 1];
        if (IsUnexpanded(parameter->GetDataType()))
            comesBack = false;
        if (!parameter->GetParameters()) {
            for (const char* candidate : kCandidates) {
                LongValueText text = Text(candidate);
                try {
                    parameter->SetValueChecked(&text);
                    if (!parameter->HasError()) {
                        taken.emplace_back(path, ValueOf(parameter));
                        break;
                    }
                } catch (asam::CMCDException&) {
                }
            }
        }
        comesBack = SetAll(parameter->GetParameters(), path + "/", taken) && comesBack;
    }
    return comesBack;
}

struct RequestRoundTripTest : RequestFixture {
    void SetUp() override { testsupport::StoreTest::SetUp(); }

    // Every service of the link's location; answers how many round trips were made.
    std::size_t RoundTripAll()
    {
        std::size_t made = 0;
        asam::IMCDDbDiagComPrimitives* services = m_location->GetDbDiagComPrimitives();
        const std::uint32_t count = services->GetCount();
        for (std::uint32_t i = 1; i <= count; ++i) {
            char name[125] = {};
            services->GetItemByIndex(i)->GetShortName(name);
            asam::IMCDRequest* request = nullptr;
            try {
                request = RequestOf(name);
            } catch (asam::CMCDException&) {
                continue;  // a primitive without a request
            }
            if (!request)
                continue;
            std::vector<std::pair<std::string, std::string>> taken;
            const bool comesBack = SetAll(request->GetRequestParameters(), "", taken);
            std::int32_t type = 0;
            const std::string pdu = Pdu(request, &type);
            if (type != 1 || !comesBack)
                continue;
            asam::IMCDRequest* again = RequestOf(name);
            HandIn(again, pdu);
            EXPECT_EQ(Pdu(again), pdu) << name;
            for (const auto& value : taken)
                EXPECT_EQ(ValueOf(At(again, value.first)), value.second) << name << " " << pdu << " " << value.first;
            ++made;
        }
        return made;
    }
};

}  // namespace

TEST_F(RequestRoundTripTest, OurFixtures)
{
    const struct {
        const char* file;
        const char* link;
        std::size_t atLeast;
    } fixtures[] = {
        {"request-coding.odx-d", "LL_Requester", 9},
        {"decode-structures.odx-d", "LL_Decoder", 1},
    };
    for (const auto& f : fixtures) {
        const std::string project = std::string("RoundTrip") + f.link;
        testsupport::AddProject(Store(), project, ".odx-d", testsupport::DataFile(f.file));
        OpenLink(project, "", f.link);
        EXPECT_GE(RoundTripAll(), f.atLeast) << f.file;
    }
}

TEST_F(RequestRoundTripTest, SomersaultSample)
{
    SKIP_WITHOUT_SAMPLES();
    const auto pdx = testsupport::SamplesDir() / "somersault" / "somersault.pdx";
    ASSERT_TRUE(System()->ImportProject(pdx.string(), "somersault", "sample"));
    std::size_t made = 0;
    for (const char* layer : {"somersault_base_variant", "somersault_lazy", "somersault_assiduous"}) {
        OpenLink("somersault", "somersault", std::string("LL_") + layer);
        made += RoundTripAll();
    }
    EXPECT_GE(made, 20u);
}
