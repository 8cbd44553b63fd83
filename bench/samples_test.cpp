#include "bench/samples.h"

#include <gtest/gtest.h>

TEST(Samples, QuantilesByNearestRank) {
  Samples none;
  EXPECT_EQ(samples_median(none), 0);

  Samples one;
  one.add(42);
  EXPECT_EQ(samples_median(one), 42);
  EXPECT_EQ(samples_p99(one), 42);

  Samples hundred;
  for (Nanos v = 100; v >= 1; --v) hundred.add(v);
  EXPECT_EQ(samples_median(hundred), 50);
  EXPECT_EQ(samples_p99(hundred), 99);
  EXPECT_EQ(samples_quantile(hundred, 1.0), 100);
  EXPECT_EQ(samples_quantile(hundred, 0.0), 1);
  EXPECT_EQ(hundred.sum, 5050);
}

TEST(Samples, AValuePastThirtyTwoBitsKeepsItsSum) {
  Samples s;
  const Nanos five_seconds = 5'000'000'000;
  s.add(five_seconds);
  s.add(1);
  EXPECT_EQ(s.sum, five_seconds + 1);
  EXPECT_EQ(samples_quantile(s, 1.0), Nanos{std::numeric_limits<std::uint32_t>::max()});
  EXPECT_EQ(samples_quantile(s, 0.0), 1);
}
