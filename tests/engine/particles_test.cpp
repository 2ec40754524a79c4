/*
 * Steps particle systems by hand with fixed frame times and compares counts, positions and
 * velocities with worked-out values. The expectations rest on the order inside update(): rate
 * times frame time is added to the pending amount, whole particles are taken from the free list
 * while it lasts, and then the live ones advance and may die. Where a random range would blur a
 * result, its minimum and maximum are set equal.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/particles.h"

TEST(Particles, EmissionSpreadsOverFramesAndWaitsForFreeParticles) {
    OvParticleSystem a;
    a.create(100);
    a.start();
    // The default rate is 10 a second: 0.25 s owes 2.5, so two are emitted and 0.5 is kept. The
    // next frame makes that 0.5 + 2.5 = 3.
    a.update(0.25f);
    EXPECT_EQ(a.getLiveCount(), 2u);
    EXPECT_FLOAT_EQ(a.getPending(), 0.5f);
    a.update(0.25f);
    EXPECT_EQ(a.getLiveCount(), 5u);
    EXPECT_FLOAT_EQ(a.getPending(), 0.0f);

    OvParticleSystem b;
    b.create(5);
    b.getParams()->rate = 800;
    b.start();
    // 800 * 0.1 = 80 are owed but only five are free, so 75 wait.
    b.update(0.1f);
    EXPECT_EQ(b.getLiveCount(), 5u);
    EXPECT_FLOAT_EQ(b.getPending(), 75.0f);
    // Emission finds nothing free here, as the five go back to the free list only later in the
    // same update.
    b.update(1.0f);  // all five die (life 1 s)
    EXPECT_EQ(b.getLiveCount(), 0u);
    b.update(0.01f);
    EXPECT_EQ(b.getLiveCount(), 5u) << "emitted again at once from the free list";
}

TEST(Particles, DefaultParticleFollowsTheParabolaAndFades) {
    OvParticleSystem s;
    s.create(1);
    s.getParams()->rate = 4;  // one particle in the first 0.25 s
    s.start();
    // Alpha is the square of the share of life left before the step: 1, 0.75, 0.5 and 0.25
    // squared.
    const float alphas[] = {1.0f, 0.5625f, 0.25f, 0.0625f};
    for (int step = 0; step < 4; ++step) {
        s.update(0.25f);
        if (step == 3) break;
        OvParticle* p = s.getFirstLive();
        ASSERT_NE(p, nullptr);
        EXPECT_FLOAT_EQ(p->colour[3], alphas[step]) << step;
        float t = 0.25f * (step + 1);
        EXPECT_NEAR(p->position[1], t - t * t / 2, 1e-5) << step;
        EXPECT_FLOAT_EQ(p->velocity[0], 0.0f);
        s.getParams()->rate = 0;
    }
    EXPECT_EQ(s.getLiveCount(), 0u) << "the fourth advance ends it";
    EXPECT_FLOAT_EQ(s.getTime(), 1.0f);
}

TEST(Particles, ParticleNumberIOfNMovesByItsShareOfTheFrame) {
    OvParticleSystem s;
    s.create(10);
    s.getParams()->rate = 40;
    s.getParams()->acceleration[1] = 0;
    s.getParams()->lifeMin = s.getParams()->lifeMax = 10;
    s.start();
    s.update(0.1f);  // four particles
    ASSERT_EQ(s.getLiveCount(), 4u);
    // The live list holds the newest first: particle 3, 2, 1, 0.
    float expected = 0.1f + 3 * 0.025f;
    // Number i gets a head start of i / 4 of the frame on top of the full 0.1 s; at speed 1 that
    // gives 0.175, 0.15, 0.125 and 0.1.
    for (OvParticle* p = s.getFirstLive(); p; p = p->getNext(), expected -= 0.025f) {
        EXPECT_NEAR(p->position[1], expected, 1e-6);
    }
}

TEST(Particles, NoSpreadKeepsTheDirectionAndStopClearsTheSky) {
    OvParticleSystem s;
    s.create(50);
    OvParticleParams* k = s.getParams();
    k->direction[0] = 0, k->direction[1] = 0, k->direction[2] = 1;
    k->speedMin = k->speedMax = 3;
    k->acceleration[1] = 0;
    k->rate = 100;
    s.start();
    s.update(0.1f);
    for (OvParticle* p = s.getFirstLive(); p; p = p->getNext()) {
        EXPECT_FLOAT_EQ(p->velocity[0], 0.0f);
        EXPECT_FLOAT_EQ(p->velocity[1], 0.0f);
        EXPECT_FLOAT_EQ(p->velocity[2], 3.0f);
    }
    s.stop();
    EXPECT_EQ(s.getLiveCount(), 0u);
    EXPECT_EQ(s.getFreeCount(), 50u);
    for (int i = 0; i < 4; ++i) s.update(0.5f);
    EXPECT_EQ(s.getLiveCount(), 0u) << "inactive after stop";
    s.start();
    // Time counts from the new start: 4 * 0.5 s, without the 0.1 s before stop() or the 2 s spent
    // inactive.
    for (int i = 0; i < 4; ++i) s.update(0.5f);
    EXPECT_FLOAT_EQ(s.getTime(), 2.0f);
}

TEST(Particles, SpreadDeviatesByTheArctangentOfSpeedTimesSine) {
    OvParticleSystem s;
    s.create(200);
    OvParticleParams* k = s.getParams();
    k->spreadMin = k->spreadMax = 0.5f;
    k->speedMin = k->speedMax = 2.0f;
    k->acceleration[1] = 0;
    k->rate = 1000;
    s.start();
    s.update(0.1f);
    // Without this, an empty list would pass the loop below.
    ASSERT_GT(s.getLiveCount(), 50u);
    for (OvParticle* p = s.getFirstLive(); p; p = p->getNext()) {
        // Divided by the speed, the y velocity is the cosine of the angle to the default
        // direction, +y. The expected angle is atan(2 * sin 0.5), about 0.764 rad, not the spread
        // of 0.5 itself.
        float along = p->velocity[1] / 2.0f;
        EXPECT_NEAR(std::acos(along), std::atan(2.0f * std::sin(0.5f)), 1e-3);
    }
}
