// Several threads, each with a project of its own, run the whole runtime road at once: a link,
// a primitive, response texts handed in and every response's values read. Under the thread
// sanitizer nothing they share may race.

#include <atomic>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "interface/IMCDDbDiagComPrimitive.h"
#include "interface/IMCDDbLocation.h"
#include "interface/IMCDDbLogicalLink.h"
#include "interface/IMCDDbVehicleInformation.h"
#include "interface/IMCDDiagComPrimitive.h"
#include "interface/IMCDLogicalLink.h"
#include "interface/IMCDResponse.h"
#include "interface/IMCDResponseParameter.h"
#include "interface/IMCDResult.h"
#include "support/RunTogether.h"
#include "support/SystemFixture.h"

using namespace testsupport;

namespace {

// Runs link creation, decoding and reading in several threads at once and counts the rounds with a
// wrong answer. The projects are created one after another before the threads start, and a thread
// then touches only the project at its own index. A thread makes one link and one primitive and
// hands 40 texts to that primitive, comparing the answers with the text it has just sent. The
// failure counter is the one object of the test that the threads write in common, and it is read
// after they have finished.
class ResponseThreadsTest : public StoreTest {};

std::string Speed(asam::IMCDResponse* response)
{
    LongValueText value{};
    response->GetResponseParameters()->GetItemByName("Speed")->GetValue(&value);
    return value.text;
}

}  // namespace

TEST_F(ResponseThreadsTest, ProjectsOfTheirOwnDecodeAtTheSameTime)
{
    const int threads = 4;
    std::vector<asam::IMCDProject*> projects;
    // Adding and selecting projects stays outside the threads, so the vector no longer changes
    // when they read it.
    for (int t = 0; t < threads; ++t) {
        const std::string name = "Gauges" + std::to_string(t);
        AddProject(Store(), name, ".odx-d", DataFile("runtime-responses.odx-d"));
        projects.push_back(System()->SelectProjectByName(name));
    }
    std::atomic<int> failures{0};
    RunTogether(threads, [&](int t) {
        asam::IMCDProject* project = projects[t];
        asam::IMCDDbDLogicalLink* dbLink = project->GetDbProject()
                                               ->GetDbVehicleInformations()
                                               ->GetItemByIndex(1)
                                               ->GetDbLogicalLinks()
                                               ->GetItemByIndex(1);
        asam::IMCDDLogicalLink* link = project->GetLogicalLinks()->AddByDbObject(dbLink);
        asam::IMCDDiagComPrimitive* primitive = link->GetDiagComPrimitives()->AddByDbObject(
            dbLink->GetDbLocation()->GetDbDiagComPrimitives()->GetItemByName("ReadGauge"));
        for (int round = 0; round < 40; ++round) {
            // The value differs for each thread and round, from 0 up to 3 * 40 + 39 = 159, so an
            // answer from another thread's text is noticed. The remainder keeps it within one byte
            // if the numbers are raised.
            const int speed = (t * 40 + round) % 256;
            char text[16];
            // Thread 1 in round 3 sends 43 as 622B1388. The digits must be upper case because the
            // PDU, which is compared with this text below, is answered in upper case.
            std::snprintf(text, sizeof text, "62%02X1388", speed);
            asam::IMCDResponses* responses = primitive->SetResponseText(text)->GetResponses();
            asam::IMCDResponse* positive = responses->GetItemByIndex(1);
            LongValueText pdu{};
            positive->GetPdu(&pdu);
            if (responses->GetCount() != 3 || positive->HasError() || Speed(positive) != std::to_string(speed) ||
                pdu.type != 1 || std::string(pdu.text) != text || !responses->GetItemByIndex(2)->HasError())
                ++failures;
        }
        // Removal happens inside the thread, so it too runs alongside the work of the others.
        project->GetLogicalLinks()->RemoveAll();
    });
    EXPECT_EQ(failures.load(), 0);
}
