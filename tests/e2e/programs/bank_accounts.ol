# Accounts kept in a map by owner; transfers that would overdraw are refused
# with a thrown error and leave both balances unchanged.
#n! Native compile error: 20:15: a map with String keys cannot be compiled natively
# native exit: 1
#> opened alice 100
#> opened bob 20
#> moved 30 from alice to bob
#> refused: bob has 50, needs 80
#> refused: no account 'carol'
#> alice 70
#> bob 50
#> total 120
#> transfers 1 refused 2

struct Account:
    owner: String
    balance: Int

struct Ledger:
    accounts: Map[String, Account]
    done: Int
    refused: Int

fn open(ledger: Ledger, owner: String, amount: Int):
    ledger.accounts[owner] = Account(owner, amount)
    print("opened", owner, amount)

fn find(ledger: Ledger, owner: String) -> Account:
    try:
        return ledger.accounts[owner]
    catch:
        throw "no account '" + owner + "'"

fn transfer(ledger: Ledger, from: String, to: String, amount: Int):
    try:
        let source = find(ledger, from)
        let target = find(ledger, to)
        if source.balance < amount:
            throw_short(source, amount)
        source.balance = source.balance - amount
        target.balance = target.balance + amount
        ledger.done = ledger.done + 1
        print("moved", amount, "from", from, "to", to)
    catch e:
        ledger.refused = ledger.refused + 1
        print("refused:", e)

fn throw_short(account: Account, amount: Int):
    let have = account.balance
    throw short_message(account.owner, have, amount)

fn short_message(owner: String, have: Int, need: Int) -> String:
    let text = owner + " has "
    return text + digits(have) + ", needs " + digits(need)

fn digits(n: Int) -> String:
    let names = ["0", "1", "2", "3", "4", "5", "6", "7", "8", "9"]
    if n < 10:
        return names[n]
    return digits(n / 10) + names[n % 10]

fn main() -> Int:
    let ledger = Ledger({}, 0, 0)
    open(ledger, "alice", 100)
    open(ledger, "bob", 20)
    transfer(ledger, "alice", "bob", 30)
    transfer(ledger, "bob", "alice", 80)
    transfer(ledger, "alice", "carol", 5)
    let alice = find(ledger, "alice")
    let bob = find(ledger, "bob")
    print("alice", alice.balance)
    print("bob", bob.balance)
    assert_eq(alice.balance + bob.balance, 120, "money is conserved")
    print("total", alice.balance + bob.balance)
    print("transfers", ledger.done, "refused", ledger.refused)
    return 0
