// Decoding over the opensovd-cda sample databases through the public runtime interface: for every
// logical link and every service with a positive response whose parameters can all be made from
// the ODX data, the PDU built from that data goes through SetResponseText and GetResponses, and the
// positive response made for it decodes without error to the values the data implies.
// Skipped without the samples.

#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "interface/IMCDDbDiagComPrimitive.h"
#include "interface/IMCDDbLocation.h"
#include "interface/IMCDDbLogicalLink.h"
#include "interface/IMCDDbResponse.h"
#include "interface/IMCDDbVehicleInformation.h"
#include "interface/IMCDDiagComPrimitive.h"
#include "interface/IMCDLogicalLink.h"
#include "interface/IMCDResponse.h"
#include "interface/IMCDResponseParameter.h"
#include "interface/IMCDResult.h"
#include "support/ErrorExpect.h"
#include "support/ResponsePduBuilder.h"
#include "support/SystemFixture.h"

namespace fs = boost::filesystem;
using namespace testsupport;

namespace {

// Walks each imported sample project link by link and decodes a self-built PDU for each response
// listed. DecodeProject creates one Tally and passes it by reference to DecodeOne, which counts
// what it decoded, compared or could not build; the test body then sums the tallies of all
// projects. Mismatches are kept as text and reported only at the end, so one bad response does not
// stop the walk. ImportSample has to run before DecodeProject, because the project is selected by
// the name it was imported under.
struct Tally {
    int decoded = 0, values = 0, unbuilt = 0;
    std::vector<std::string> failures;
};

class DecodeSamplesTest : public StoreTest {
protected:
    void ImportSample(const fs::path& pdx)
    {
        // The file's stem becomes the project name, so "abc.pdx" is imported as "abc"; the test
        // body passes the same stem to DecodeProject.
        ASSERT_TRUE(System()->ImportProject(pdx.string(), pdx.stem().string(), "sample")) << pdx;
    }

    // The response of the decoded collection made for the database response.
    static asam::IMCDResponse* ResponseFor(asam::IMCDResponses* responses, asam::IMCDDbResponse* dbResponse)
    {
        // Collections count from 1, hence the inclusive bound; a null collection ends the loop at
        // once and yields null.
        for (std::uint32_t i = 1; responses && i <= responses->GetCount(); ++i) {
            asam::IMCDResponse* response = responses->GetItemByIndex(i);
            asam::IMCDDbResponse* made = response->GetDbObject();
            // A different object with the same short name also counts as a match. The null check
            // on made has to come before its name is read.
            if (made == dbResponse || (made && ShortNameOf(made) == ShortNameOf(dbResponse)))
                return response;
        }
        return nullptr;
    }

    void DecodeOne(Tally& tally, const std::string& where, asam::IMCDDLogicalLink* link,
                   asam::IMCDDbDiagComPrimitive* dbPrimitive, asam::IMCDDbResponse* dbResponse)
    {
        // A PDU that is incomplete or empty is counted as unbuilt and is not a failure, since
        // there is nothing reliable to compare.
        const BuiltResponse built = BuildResponsePdu(dbResponse);
        if (!built.complete || built.pdu.Size() == 0) {
            ++tally.unbuilt;
            return;
        }
        const std::string hex = built.pdu.Hex();
        const std::string at = where + " in " + hex;
        std::vector<std::string> faults;
        // A null at any step here is passed along until ResponseFor returns null, so it ends as a
        // "no response" fault and not as a crash.
        asam::IMCDDiagComPrimitive* primitive = link->GetDiagComPrimitives()->AddByDbObject(dbPrimitive);
        asam::IMCDResult* result = primitive ? primitive->SetResponseText(hex) : nullptr;
        asam::IMCDResponse* response = ResponseFor(result ? result->GetResponses() : nullptr, dbResponse);
        if (!response) {
            std::string names;
            asam::IMCDResponses* all = result ? result->GetResponses() : nullptr;
            for (std::uint32_t i = 1; all && i <= all->GetCount(); ++i)
                names += " " + ShortNameOf(all->GetItemByIndex(i));
            faults.push_back(at + ": no response for it among" + names);
        } else if (response->HasError()) {
            faults.push_back(at + ": HasError");
        } else {
            asam::IMCDResponseParameters* parameters = response->GetResponseParameters();
            for (const Expected& e : built.expected) {
                // Entries without checkPhy are neither compared nor counted in values.
                if (!e.checkPhy)
                    continue;
                LongValueText value{};
                parameters->GetItemByName(e.name)->GetValue(&value);
                ++tally.values;
                // The comparison is by exact text, so "5" and "5.0" would differ.
                if (value.text != e.phy)
                    faults.push_back(at + "/" + e.name + ": " + value.text + " expected " + e.phy);
            }
        }
        // Reached with or without faults, so decoded counts attempts that ran to the end. An
        // exception above skips both lines, and DecodeProject files a single "raised" line for
        // that response.
        ++tally.decoded;
        tally.failures.insert(tally.failures.end(), faults.begin(), faults.end());
    }

    Tally DecodeProject(const std::string& name)
    {
        Tally tally;
        asam::IMCDProject* project = System()->SelectProjectByName(name);
        asam::IMCDDbVehicleInformations* vehicles = project->GetDbProject()->GetDbVehicleInformations();
        for (std::uint32_t v = 1; v <= vehicles->GetCount(); ++v) {
            asam::IMCDDbLogicalLinks* dbLinks = vehicles->GetItemByIndex(v)->GetDbLogicalLinks();
            for (std::uint32_t l = 1; l <= dbLinks->GetCount(); ++l) {
                asam::IMCDDbDLogicalLink* dbLink = dbLinks->GetItemByIndex(l);
                asam::IMCDDbLocation* location = dbLink->GetDbLocation();
                asam::IMCDDLogicalLink* link = project->GetLogicalLinks()->AddByDbObject(dbLink);
                // EXPECT and not ASSERT, because a fatal assertion needs a function returning
                // void; the check below then skips the link.
                EXPECT_NE(link, nullptr) << ShortNameOf(dbLink);
                if (!link)
                    continue;
                asam::IMCDDbDiagComPrimitives* primitives = location->GetDbDiagComPrimitives();
                for (std::uint32_t p = 1; p <= primitives->GetCount(); ++p) {
                    asam::IMCDDbDiagComPrimitive* dbPrimitive = primitives->GetItemByIndex(p);
                    // Stays null if the query raises, and the loop below then skips this
                    // primitive.
                    asam::IMCDDbResponses* responses = nullptr;
                    Capture([&] { responses = dbPrimitive->GetDbResponsesByType(0x6F01); });
                    for (std::uint32_t r = 1; responses && r <= responses->GetCount(); ++r) {
                        asam::IMCDDbResponse* dbResponse = responses->GetItemByIndex(r);
                        const std::string where =
                            ShortNameOf(location) + "/" + ShortNameOf(dbPrimitive) + "/" + ShortNameOf(dbResponse);
                        // Captured per response, so an error raised by one leaves the rest of the
                        // link to be decoded.
                        RaisedError raised = Capture([&] { DecodeOne(tally, where, link, dbPrimitive, dbResponse); });
                        if (raised.raised)
                            tally.failures.push_back(where + ": raised " + std::to_string(raised.code));
                    }
                }
            }
        }
        return tally;
    }
};

}  // namespace

TEST_F(DecodeSamplesTest, OpensovdPositiveResponsesDecodeWithoutError)
{
    // Has to precede the directory iterator, whose constructor throws when the path does not
    // exist.
    SKIP_WITHOUT_SAMPLES();
    int decoded = 0, values = 0, unbuilt = 0;
    for (fs::directory_iterator entry(SamplesDir() / "opensovd-cda"), end; entry != end; ++entry) {
        if (entry->path().extension() != ".pdx")
            continue;
        // Adds the file's path to each failure, as the collected texts name only location,
        // primitive and response.
        SCOPED_TRACE(entry->path().string());
        ImportSample(entry->path());
        const Tally tally = DecodeProject(entry->path().stem().string());
        decoded += tally.decoded;
        values += tally.values;
        unbuilt += tally.unbuilt;
        for (const std::string& failure : tally.failures)
            ADD_FAILURE() << failure;
    }
    // Without these two checks the test would pass when no .pdx file was found or no PDU could be
    // built.
    EXPECT_GT(decoded, 0);
    EXPECT_GT(values, 0);
    std::cout << decoded << " positive responses decoded, " << values << " values compared, " << unbuilt
              << " not made (a parameter the builder cannot place)\n";
}
