// The browser build's calendar across the moment at which a 32-bit count of seconds runs out, 2038-01-19T03:14:08Z:
// a guest starts the game on four moments around it, on the page's own clock, in a page whose zone is UTC. The daily
// bonus is paid once a day and its streak goes on, and the day's quests are the same before and after the moment.
//
// Usage: node calendar_test.js SERVER SITE

"use strict";

const { Failure, withSite, report } = require("./site.js");

const PHONE = { width: 390, height: 844 };
const REFERENCE = { width: 1080, height: 1920 };
const CANVAS_SCALE = Math.sqrt((PHONE.width / REFERENCE.width) * (PHONE.height / REFERENCE.height));

// In reference pixels from the centre, y upwards.
const GUEST = { x: 0, y: -490 };
const QUESTS = { x: -230, y: -470 };
const QUEST_ROWS = { x: 0, y: 90, width: 800, height: 620 };

const STARTING_COINS = 250;

// Each start with the day that the profile should name then, its streak and the bonus paid, if any.
const STARTS = [
    { at: "2038-01-18T12:00:00Z", day: "20380118", streak: 1, bonus: 50 },
    { at: "2038-01-19T02:00:00Z", day: "20380119", streak: 2, bonus: 75 },
    { at: "2038-01-19T03:20:00Z", day: "20380119", streak: 2, bonus: 0 },
    { at: "2038-01-20T12:00:00Z", day: "20380120", streak: 3, bonus: 100 },
];

function toPage({ x, y }) {
    return { x: PHONE.width / 2 + x * CANVAS_SCALE, y: PHONE.height / 2 - y * CANVAS_SCALE };
}

async function tap(page, spot) {
    const { x, y } = toPage(spot);
    await page.touchscreen.tap(x, y);
}

async function shown(page) {
    await page.waitForFunction(() => document.querySelector("#cover")?.hidden === true, null, { timeout: 60000 });
    await page.waitForTimeout(1000);
}

async function storedProfile(page) {
    const text = await page.evaluate(() => localStorage.getItem("tavrin-arena/profile.json"));
    if (!text)
        throw new Failure("no profile is stored");
    return JSON.parse(text);
}

// How many pixels of two pictures of one size differ clearly: software drawing may leave a stray one.
function differingPixels(page, a, b) {
    return page.evaluate(async ([first, second]) => {
        const pixelsOf = async (data) => {
            const image = new Image();
            image.src = `data:image/png;base64,${data}`;
            await image.decode();
            const canvas = new OffscreenCanvas(image.width, image.height);
            const drawing = canvas.getContext("2d");
            drawing.drawImage(image, 0, 0);
            return drawing.getImageData(0, 0, image.width, image.height).data;
        };
        const [x, y] = [await pixelsOf(first), await pixelsOf(second)];
        let count = 0;
        for (let at = 0; at < x.length; at += 4)
            count += [0, 1, 2].some((c) => Math.abs(x[at + c] - y[at + c]) > 40) ? 1 : 0;
        return count;
    }, [a.toString("base64"), b.toString("base64")]);
}

// A line of text differs in hundreds of pixels.
const SAME_PICTURE = 20;

// The quest list as drawn: the same titles and progress give the same picture.
async function questRows(page) {
    await tap(page, QUESTS);
    await page.waitForTimeout(1000);
    const { x, y } = toPage({ x: QUEST_ROWS.x - QUEST_ROWS.width / 2, y: QUEST_ROWS.y + QUEST_ROWS.height / 2 });
    return page.screenshot({
        clip: { x, y, width: QUEST_ROWS.width * CANVAS_SCALE, height: QUEST_ROWS.height * CANVAS_SCALE },
        scale: "css",
    });
}

async function main() {
    await withSite(async () => [], async (browser, address) => {
        const context = await browser.newContext({ viewport: PHONE, deviceScaleFactor: 1, isMobile: true,
                                                   hasTouch: true, timezoneId: "UTC" });
        const page = await context.newPage();
        const problems = [];
        page.on("pageerror", (error) => problems.push(error.message));

        let coins = STARTING_COINS;
        const quests = [];
        for (const [index, start] of STARTS.entries()) {
            await page.clock.setFixedTime(new Date(start.at));
            if (index === 0) {
                await page.goto(address);
                await shown(page);
                await tap(page, GUEST);
                await page.waitForTimeout(1000);
            } else {
                await page.reload();
                await shown(page);
            }
            coins += start.bonus;
            const profile = await storedProfile(page);
            const seen = { day: profile.lastLoginDay, streak: profile.loginStreak, coins: profile.coins };
            const wanted = { day: start.day, streak: start.streak, coins };
            if (JSON.stringify(seen) !== JSON.stringify(wanted))
                throw new Failure(`at ${start.at} the profile held ${JSON.stringify(seen)}, not ${JSON.stringify(wanted)}`);
            quests.push(await questRows(page));
        }
        const changedAtTheMoment = await differingPixels(page, quests[1], quests[2]);
        if (changedAtTheMoment > SAME_PICTURE)
            throw new Failure(`the quests shown on 2038-01-19 changed at 03:14:08Z: ${changedAtTheMoment} pixels differ`);
        if (await differingPixels(page, quests[2], quests[3]) <= SAME_PICTURE)
            throw new Failure("the quests shown did not change with the day: the picture of them shows nothing");
        if (problems.length > 0)
            throw new Failure(`the page reported errors:\n${problems.join("\n")}`);
    });
    console.log("the daily bonus, its streak and the day's quests held across 2038-01-19T03:14:08Z");
}

report(main());
