// 2D sprites drawn by height: a lower sprite (nearer the bottom of a top-down view) draws in
// front. SpriteSorter sorts a still sprite once; TopDownCharacter walks on the input axes and
// keeps itself sorted as it moves.
#pragma once
#include "platform/core/core.h"

// Sorting order of a sprite at `height`: minus the height less `offset`, rounded to the nearest
// whole number with halves going to the even neighbour (2.5 gives -2, 3.5 gives -4).
int spriteSortingOrder(float height, float offset);

// Sorts its renderer once by height when first activated, then removes itself.
class SpriteSorter : public platform::Component {
public:
    float sortOrderOffset = 0;  // height subtracted before sorting

    static void describe(platform::TypeBuilder<SpriteSorter>& t);
    void onStart() override;

private:
    int sortIndex = 0;
};

// A top-down walker on a 2D body: the "Horizontal" and "Vertical" axes push it each physics
// step (past a dead zone), and its sprite stays sorted by height.
class TopDownCharacter : public platform::Component {
public:
    float minMoveValue = 0.1f;    // dead zone of the axes: a value must exceed it
    float moveSpeed = 6.0f;       // units
    int pixelsPerUnit = 32;       // scale from units to the force figure
    float sortOrderOffset = 1.0f; // height subtracted before sorting

    static void describe(platform::TypeBuilder<TopDownCharacter>& t);
    void onStart() override;
    void onFrame() override;
    void onFixedStep() override;

private:
    void sort();
    int sortIndex = 0;
    float speed = 0;  // moveSpeed x pixelsPerUnit
};
