// The entry points: one service per project object, destroyed by that object alone.
#include <gtest/gtest.h>

#include "tests/engine/EngineTestSupport.h"

namespace {

CMCDProject* Key(int& slot) { return reinterpret_cast<CMCDProject*>(&slot); }

TEST(ServiceRegistry, OneServicePerProjectObject)
{
    int a = 0, b = 0, unknown = 0;
    OdxService* first = CreateODXServiceByID_API(Key(a));
    OdxService* second = CreateODXServiceByID_API(Key(b));
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    EXPECT_NE(first, second);
    // Asked again for the same object: the same service.
    EXPECT_EQ(first, CreateODXServiceByID_API(Key(a)));

    EXPECT_EQ(0, first->SetEngineParameter("engine parameter text"));
    EXPECT_EQ("engine parameter text", dynamic_cast<engine::EngineService*>(first)->EngineParameter());
    EXPECT_EQ("", dynamic_cast<engine::EngineService*>(second)->EngineParameter());

    DestoryODXServiceByID_API(Key(unknown));
    DestoryODXServiceByID_API(nullptr);
    DestoryODXServiceByID_API(Key(a));
    DestoryODXServiceByID_API(Key(a));
    // The other project's service is untouched.
    EXPECT_EQ(nullptr, second->GetVehicleInformationList());
    EXPECT_EQ(second, CreateODXServiceByID_API(Key(b)));
    DestoryODXServiceByID_API(Key(b));
}

}  // namespace
