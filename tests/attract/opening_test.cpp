// The opening's logo screens after the boot: white fading to black, the
// publisher logo faded in, held and faded out, the rights notice alike, each
// counted in frames; then the main menu.
#include "attract_fixture.h"

#include <map>

#include "demo/opening.h"

namespace {

using Opening = AttractRun;

TEST_F(Opening, LogoAndNoticeFadeInHoldAndFadeOutThenTheMenu) {
    // Frames spent in each sub-sub-step of the logo step.
    std::map<int, int> spent;
    bool logo_shot = false, notice_shot = false;
    ASSERT_GT(run_until(
                  [&] {
                      const SystemWork& s = *Sys;
                      if (s.mode == 1 && s.step1 == 1 && s.step2 == 1 && s.step3 == 1) spent[s.step4]++;
                      if (!logo_shot && s.step3 == 1 && s.step4 == 2 && s.timer0 == 90) {
                          logo_shot = true;
                          compare("opening_logo");
                      }
                      if (!notice_shot && s.step3 == 1 && s.step4 == 5 && s.timer0 == 90) {
                          notice_shot = true;
                          compare("opening_notice");
                      }
                      return s.mode == 2;
                  },
                  kOpeningFrames, "the main menu"),
              0);
    EXPECT_TRUE(logo_shot);
    EXPECT_TRUE(notice_shot);
    // The frame that ends a fade or a hold already shows the next sub-step.
    const std::map<int, int> want = {{0, 18}, {1, 66}, {2, kLogoHoldFrames}, {3, 66},
                                     {4, 66}, {5, kLogoHoldFrames}, {6, 66}};
    EXPECT_EQ(spent, want);
    EXPECT_EQ(count("opening starts"), 1);
    EXPECT_EQ(count("opening stand-in hands over"), 1);
    EXPECT_EQ(Sys->step1, 0);
    ASSERT_GT(run_until([] { return Sys->step1 == 1 && Sys->step2 == 1; }, 800, "the menu's input"), 0);
}

}  // namespace
