/*
 * Lets eight threads run the same path, attribute and bool lookups on one parsed document and
 * counts wrong answers in an atomic, which the main thread checks at the end.
 */
#include "system/XmlPathReader.h"

#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <tinyxml.h>

namespace {

// Readers on several threads over one engine-owned document get what one thread alone gets.
TEST(XmlPathReaderThreads, ConcurrentReadsOfOneDocument)
{
    TiXmlDocument document;
    document.Parse(
        "<DOP><COMPU-METHOD><CATEGORY>LINEAR</CATEGORY></COMPU-METHOD>"
        "<DIAG-CODED-TYPE BASE-DATA-TYPE=\"A_UINT32\" IS-HIGHLOW=\"false\">"
        "<BIT-LENGTH>8</BIT-LENGTH></DIAG-CODED-TYPE></DOP>");
    ASSERT_FALSE(document.Error());
    const TiXmlElement* root = document.RootElement();
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            for (int round = 0; round < 500; ++round) {
                if (GetXmlPathText(root, "COMPU-METHOD|CATEGORY", "", true) != "LINEAR")
                    ++failures;
                if (GetXmlPathText(root, "DIAG-CODED-TYPE", "BASE-DATA-TYPE", false) != "A_UINT32")
                    ++failures;
                // The attribute is "false" and the default true, so a lookup that finds nothing
                // counts as a failure too.
                if (GetXmlBoolAttribute(GetXmlPathElement(root, "DIAG-CODED-TYPE"), "IS-HIGHLOW", true))
                    ++failures;
            }
        });
    }
    // The threads use locals of this function by reference, so they must end before the count is
    // read and the document is destroyed.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);
}

}  // namespace
