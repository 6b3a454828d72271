// The mission stage selection (chapters of stage buttons, unlocked by "clear_stage") and the
// survival map selection (one panel per map).
#pragma once
#include <vector>

#include "platform/core/core.h"

class stage_select_script : public platform::Component {
public:
    int chapter = 0;                             // chapter on show, from 0
    int max_chap = 0;                            // number of chapters
    std::vector<platform::ObjectRef> stageob;    // one page of stage buttons per chapter
    std::vector<platform::ObjectRef> btn_stage;  // every stage button, in stage order (entry 0 is stage 1)
    int max_stage = 0;                           // stage buttons hidden before unlocking

    static void describe(platform::TypeBuilder<stage_select_script>& t);

    // Page 0, the cleared stages and the next one offered, mission mode stored.
    void onStart() override;

    void btn_right();        // next chapter, if there is one
    void btn_left();         // previous chapter, if there is one
    void gamestart(int i);   // stores stage i and loads its hunt
    void tomainsc();         // back to the main menu

    // Hides the locked stage buttons and shows entries 0 .. "clear_stage": with the buttons
    // starting at stage 1, the cleared stages and the one after the highest.
    void check_stage();
    void showChapter();
};

class SurSelect : public platform::Component {
public:
    int Number_Map = 0;                      // map panel on show, from 0
    std::vector<platform::ObjectRef> MapOb;  // one panel per survival map

    static void describe(platform::TypeBuilder<SurSelect>& t);

    void onStart() override;
    void RightBtn();
    void LeftBtn();
    // Starts map i (the button's own map, whatever panel is on show) in survival mode.
    void tosurvival(int i);
    void showMap();
};
