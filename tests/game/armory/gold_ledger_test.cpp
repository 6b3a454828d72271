// The gold ledger through the armory's real buttons: every change of the record's gold is one
// line of the log naming its cause and the balance after it, the item's owned flag and level
// with it, and the lines add up to what the store holds. A refused purchase writes none.
#include "tests/game/armory/armory_fixture.h"

#include <regex>

#include "game/armory/armory.h"

namespace {

class GoldLedger : public ArmoryTest {
protected:
    std::vector<std::string> ledger() const {
        std::vector<std::string> lines;
        for (const std::string& line : engine->log().lines())
            if (line.rfind(DataManager::kLedgerPrefix, 0) == 0) lines.push_back(line);
        return lines;
    }
    // The opening balance plus every change, checking each line's balance on the way.
    long long sum() const {
        static const std::regex change(R"(gold ledger: ([+-]\d+) .*, balance (\d+))");
        static const std::regex opening(R"(gold ledger: opening balance (\d+))");
        long long balance = 0;
        for (const std::string& line : ledger()) {
            std::smatch m;
            if (std::regex_match(line, m, opening)) {
                balance = std::stoll(m[1]);
            } else if (std::regex_match(line, m, change)) {
                balance += std::stoll(m[1]);
                EXPECT_EQ(balance, std::stoll(m[2])) << line;
            } else {
                ADD_FAILURE() << "not a ledger line: " << line;
            }
        }
        return balance;
    }
};

TEST_F(GoldLedger, EveryChangeIsOneLineAndTheLinesAddUpToTheStoredGold) {
    record().gold = 3000;
    store();
    restart();
    open("weapon");
    click("Canvas/Next");
    click("Canvas/Panel/Buy");      // rifle 1: 1500, dear enough to be asked about
    click("Canvas/Prompt/Ask/Card/Yes");
    click("Canvas/Panel/Upgrade");  // its first level
    click("Canvas/Next");
    click("Canvas/Panel/Buy");      // rifle 2 is beyond what is left: refused
    open("char");
    click("Canvas/Next");
    click("Canvas/Next");
    click("Canvas/Panel/Buy");      // skin 2: 200
    open("shop");
    click("Canvas/Pages/Packs/Pack0");
    const std::vector<std::string> expected = {
        "gold ledger: opening balance 3000",
        "gold ledger: -1500 weapon 1 bought (owned 1, level 0), balance 1500",
        "gold ledger: -150 weapon 1 upgraded (owned 1, level 1), balance 1350",
        "gold ledger: -200 skin 2 bought (owned 1), balance 1150",
        "gold ledger: +1500 pack 0, balance 2650",
    };
    EXPECT_EQ(ledger(), expected);
    EXPECT_EQ(sum(), stored().gold);
    EXPECT_EQ(onDisk().gold, 2650);
}

}  // namespace
