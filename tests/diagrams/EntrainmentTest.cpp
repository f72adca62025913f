// Expected values were worked out with a short Python script written from the entrainment
// formulas (double precision for the references, and for the valve limit the single-precision
// rounding of 3600 max(V1, V2)).
#include "diagrams/Entrainment.h"

#include <gtest/gtest.h>

#include "tests/diagrams/DiagramFixture.h"

namespace kolvane::test {
namespace {

using EntrainmentTest = DiagramFixture;

bool IsSingle(double v) {
  return static_cast<double>(static_cast<float>(v)) == v;
}

struct TypeCase {
  int type;
  const char* hn;
  double V;  // m3/h at L = 7.2 m3/h
};

// Single precision moves the value by about 1e-7; 3e-6 allows for it and nothing more.
TEST_F(EntrainmentTest, CorrelationsByTrayType) {
  const TypeCase cases[] = {
      {0, "0", 4553.5786589058935},
      {0, "0.000005", 4553.5786589058935},  // below 0.01 mm: plain weir
      {0, "0.00005", 4774.645429884492},    // notched here, though plain for the flooding line
      {0, "0.002", 4505.229878802213},
      {1, "0", 4771.705689956847},
      {3, "0", 4661.0025329036725},
      {4, "0", 7543.11557653026},
      {5, "0", 3803.1155001239304},
      {6, "0", 4611.943382941649},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " hn " << c.hn);
    form.TrayType().SetItemIndex(c.type);
    Enter(Var::Hn, c.hn);
    EntrainmentInputs in = ReadEntrainmentInputs(env);
    double V = Entrainment(in, 7.2);
    EXPECT_TRUE(Near(c.V, V, 3e-6));
    EXPECT_TRUE(IsSingle(V));
    EXPECT_EQ(V, EntrainmentLoad(in, 7.2));
  }
}

// With the spacing barely above 2.5 (hw + how) the subtraction cancels, and single precision
// shows: the value worked out with every operation rounded to single precision is 62.0373650,
// in double precision 62.0375827.
TEST_F(EntrainmentTest, SieveLineIsComputedInSinglePrecision) {
  Enter(Var::HT, "0.1493");
  EntrainmentInputs in = ReadEntrainmentInputs(env);
  EXPECT_NEAR(62.0373649597168, EntrainmentLoad(in, 7.2), 2e-5);
}

struct ValveCase {
  const char* D;
  const char* passes;
  double L;
  double V;  // exactly, single precision
};

TEST_F(EntrainmentTest, ValveLimitByDiameterAndPasses) {
  const ValveCase cases[] = {
      {"0.9", "1", 7.2, 1401.0650634765625},  // N = 70; the floor V2 is above V1
      {"0.9", "2", 7.2, 1462.9852294921875},  // shorter flow path over two passes
      {"1", "1", 7.2, 2031.0238037109375},    // N = 81
      {"1", "2", 7.2, 2101.4423828125},
      {"1", "1", 300, 2001.521484375},  // high liquid load: the floor V2
  };
  form.TrayType().SetItemIndex(2);
  Enter(Var::Wdc, "0.1");
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "D " << c.D << " passes " << c.passes << " L " << c.L);
    Enter(Var::D, c.D);
    Enter(Var::DCN, c.passes);
    EntrainmentInputs in = ReadEntrainmentInputs(env);
    EXPECT_EQ(c.V, Entrainment(in, c.L));
  }
}

// ADV: V (F0 V / 3600 Vs)^0.1 with F0 = 6 sqrt(2.85), held in single precision again.
TEST_F(EntrainmentTest, AdvScalesTheValveLimit) {
  form.TrayType().SetItemIndex(7);
  Enter(Var::Uo, "6");
  EntrainmentInputs in = ReadEntrainmentInputs(env);
  double V = Entrainment(in, 7.2);
  EXPECT_TRUE(Near(2443.370849609375, V, 1e-7));
  EXPECT_TRUE(IsSingle(V));
}

// One pass has no central downcomer; its empty field must not be read.
TEST_F(EntrainmentTest, OnePassValveIgnoresTheEmptyCentralDowncomer) {
  form.TrayType().SetItemIndex(2);
  Enter(Var::Wdc, "");
  EXPECT_NO_THROW(ReadEntrainmentInputs(env));
  Enter(Var::DCN, "2");
  EXPECT_THROW(ReadEntrainmentInputs(env), EConvertError);
}

}  // namespace
}  // namespace kolvane::test
