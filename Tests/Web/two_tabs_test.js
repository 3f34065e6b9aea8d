// Two tabs of the browser build on one emulated touch phone, which share its stored profile, served by the real
// backend. The first plays as a guest; the second, opened beside it, says that the game is open elsewhere and saves
// nothing. Three matches are lost in turn, in the first tab, the second and the first again, each tab playing here
// first by touch when it is asked to, and the tab that lets go says so: every match is in the stored profile. Last, the
// holder crashes without a word, and the other tab still plays here after a short wait. Then, in a browser of their
// own, a tab signs in while another takes the profile over: it says that the sign-in waits there, asks before it is
// closed, and keeps the sign-in once it plays here. Any error in a page's console fails it.
//
// Usage: node two_tabs_test.js SERVER SITE
// The browser is the `chromium` on the PATH, or the one that TAVRIN_CHROMIUM names. When TAVRIN_SCREENSHOTS names a
// folder, a picture of each step is saved there.

"use strict";

const path = require("node:path");
const { Failure, GamePage, withSite, report, until, colourAt, showsSettings } = require("./site.js");

const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
// Places the test touches, in reference pixels from the centre, y upwards.
const SPOTS = {
    guest: { x: 0, y: -490 },
    practice: { x: 0, y: -183 },
    resign: { x: 0, y: 0 },
    home: { x: 178, y: -224 },
    playHere: { x: 0, y: -120 },
    emailBox: { x: 0, y: -115 },
    passwordBox: { x: 0, y: -220 },
    emailSignIn: { x: 0, y: -335 },
};

const SHOWS_NOTICE = "Another copy of the game holds the profile, or may: this one saves nothing";
const PLAYS_HERE = "Playing here: the profile is read again";
const SIGN_IN_WAITS = "Signed in while another copy of the game holds the profile";

const shots = process.env.TAVRIN_SCREENSHOTS;

class Tab extends GamePage {
    constructor(page, name) {
        super(page, name, `the ${name} tab`, PHONE.viewport, SPOTS);
    }

    async showsHome() {
        const [r, g] = await colourAt(this.page, this.point("practice"));
        return g > 130 && g > r + 50;
    }

    async picture(name) {
        if (shots)
            await this.page.screenshot({ path: path.join(shots, `two-tabs-${name}.png`) });
    }

    async stored() {
        const text = await this.page.evaluate(() => localStorage.getItem("tavrin-arena/profile.json"));
        if (!text)
            throw new Failure("no profile is stored");
        return JSON.parse(text);
    }

    async loseAMatch() {
        const before = await this.stored();
        const from = this.lines.length;
        await this.tap("practice");
        await this.logged("Game started!", from, 120);
        await this.page.touchscreen.tap(PHONE.viewport.width - 24, 22);
        await until(`the settings in the ${this.name} tab`, () => showsSettings(this.page, (point) => this.toPage(point)));
        await this.tap("resign");
        const after = await until(`the lost match's save in the ${this.name} tab`, async () => {
            const stored = await this.stored();
            return stored.losses !== before.losses && stored;
        }, 20);
        if (after.losses !== before.losses + 1 || !(after.coins > before.coins))
            throw new Failure(`a match lost in the ${this.name} tab left ${after.losses} losses and ${after.coins} coins `
                              + `stored, after ${before.losses} and ${before.coins}`);
        await this.tap("home");
        await until(`the home screen in the ${this.name} tab`, () => this.showsHome());
        return after;
    }

    times(text) {
        return this.lines.filter((line) => line.includes(text)).length;
    }

    // Whether another tab has taken the profile from this one since it last played here.
    isCovered() {
        return this.times(SHOWS_NOTICE) > this.times(PLAYS_HERE);
    }

    // Plays here, and sees the other tab let go.
    async playHere(other) {
        const [mine, theirs] = [this.lines.length, other.lines.length];
        await this.tap("playHere");
        await this.logged(PLAYS_HERE, mine);
        await other.logged(SHOWS_NOTICE, theirs);
        await this.wait(1);
    }
}

async function twoTabs(browser, address) {
    const context = await browser.newContext(PHONE);
    const first = new Tab(await context.newPage(), "first");
    await first.open(address);
    await first.tap("guest");
    await first.wait(1);
    const atStart = await first.stored();

    const second = new Tab(await context.newPage(), "second");
    await second.open(address);
    await second.wait(1);
    await second.picture("second-opened");
    const saidElsewhere = second.isCovered();
    const secondWrote = JSON.stringify(await second.stored()) !== JSON.stringify(atStart);

    // A match in each tab in turn, each playing here first where it is asked to.
    let last;
    for (const [tab, other] of [[first, second], [second, first], [first, second]]) {
        if (tab.isCovered()) {
            await tab.playHere(other);
            await other.picture(`${other.name}-let-go`);
        }
        last = await tab.loseAMatch();
    }
    await first.picture("first-after-three-matches");
    if (last.losses !== 3 || last.gamesPlayed !== 3)
        throw new Failure(`three matches lost in turn left ${last.losses} losses and ${last.gamesPlayed} games stored`);
    if (!saidElsewhere || secondWrote)
        throw new Failure("the second tab did not say that the game is open elsewhere, or wrote the profile");

    // A holder that crashed said nothing; the other tab takes over once it has waited for an answer in vain.
    const cdp = await context.newCDPSession(first.page);
    cdp.send("Page.crash").catch(() => {});
    await second.wait(0.5);
    const tookOver = second.lines.length;
    await second.tap("playHere");
    await second.logged(PLAYS_HERE, tookOver);
    await second.wait(1);
    await second.picture("second-after-crash");
    const afterCrash = await second.loseAMatch();
    if (afterCrash.losses !== 4)
        throw new Failure(`after the crash the stored profile holds ${afterCrash.losses} losses, not 4`);

    const problems = [...first.problems.filter((line) => !/crash/i.test(line)), ...second.problems];
    if (problems.length)
        throw new Failure(`the pages logged errors:\n${problems.join("\n")}`);
    await context.close();
}

// True when the tab asked before it was closed, which the dialog's dismissal then stops; false once it closed without.
async function asksBeforeClosing(tab) {
    const answer = new Promise((resolve) => {
        tab.page.once("dialog", (dialog) => {
            dialog.dismiss();
            resolve(dialog.type() === "beforeunload");
        });
        tab.page.once("close", () => resolve(false));
    });
    await tab.page.close({ runBeforeUnload: true });
    return (await answer) && !tab.page.isClosed();
}

// A sign-in that the backend accepts after another tab has taken the profile waits in the tab that made it: the tab
// says so, and closing it first is asked about. Once the tab plays here again, the sign-in is kept.
async function aSignInThatWaitsInACoveredTab(browser, address) {
    const context = await browser.newContext(PHONE);
    const signing = new Tab(await context.newPage(), "signing");
    await signing.open(address);
    let answer;
    const held = new Promise((resolve) => (answer = resolve));
    await signing.page.route("**/api/email-auth.php", async (route) => {
        await held;
        await route.continue();
    });
    await signing.tap("emailBox");
    await signing.wait(0.3);
    await signing.page.keyboard.type("waiting@arena.test");
    await signing.tap("passwordBox");
    await signing.wait(0.3);
    await signing.page.keyboard.type("secret-pass");
    await signing.tap("emailSignIn");

    const other = new Tab(await context.newPage(), "other");
    await other.open(address);
    await other.logged(SHOWS_NOTICE);
    await other.playHere(signing);
    answer();
    await signing.page.bringToFront();
    await signing.logged(SIGN_IN_WAITS);
    await signing.wait(0.5);
    await signing.picture("sign-in-waits");
    if (!(await asksBeforeClosing(signing)))
        throw new Failure("closing the tab whose sign-in waits asked nothing");

    const before = signing.lines.length;
    await signing.tap("playHere");
    await signing.logged(PLAYS_HERE, before);
    const name = await until("the sign-in stored", () => signing.page.evaluate(() => {
        const { entries } = JSON.parse(localStorage.getItem("tavrin-arena/preferences.json") ?? '{"entries": []}');
        return entries.find((entry) => entry.key === "tv_name")?.value;
    }), 20);
    if (!name)
        throw new Failure("the sign-in was not kept once the tab played here");
    if (await asksBeforeClosing(signing))
        throw new Failure("closing the tab asked although its sign-in was kept");
    const problems = [...signing.problems, ...other.problems];
    if (problems.length)
        throw new Failure(`the pages logged errors:\n${problems.join("\n")}`);
    await context.close();
}

report(withSite(async () => [], async (browser, address) => {
    await twoTabs(browser, address);
    await aSignInThatWaitsInACoveredTab(browser, address);
    process.stdout.write("two tabs took turns with one profile and kept every match, and a sign-in that waited in a "
                         + "covered tab was asked about before it closed and kept once it played here\n");
}));
