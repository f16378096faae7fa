// The README's pictures of the page on a phone: portrait 390x844 CSS pixels at a pixel ratio of
// 3, in Debian's chromium. The start popup, then the bot at play: a building's popup and a fight.
// Usage: node tests/web/take-pictures.js [FOLDER] (default docs/), after `scripts/web build`.
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const b = require('./browser.js');

const folder = process.argv[2] || path.join(b.top, 'docs');
const pageFolder = process.env.TH_WEB_PAGE || path.join(b.top, 'build/web/page');
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function main() {
  const server = await b.startServer(pageFolder);
  const chromium = await b.startChromium();
  try {
    const tab = await b.openTab(chromium, {width: 390, height: 844, scale: 3});
    const save = async (name) => {
      fs.writeFileSync(path.join(folder, name), await b.screenshot(tab));
      console.log(`wrote ${path.join(folder, name)}`);
    };
    await b.load(tab, `${server.url}?seed=3&no-save`);
    await b.waitForState(tab, (state) => state.buttonRects.PlayButton, 60, 'the start popup');
    await sleep(3000);
    await save('page-start.png');

    await b.load(tab, `${server.url}?seed=3&no-save&autoplay`);
    const buildings = ['BarrackPopup', 'FortPopup', 'ShopPopup'];
    await b.waitForState(tab, (state) => state.game.openPopups.some((name) => buildings.includes(name)), 180,
                         'a building\'s popup');
    await sleep(600);
    await save('page-popup.png');
    await b.waitForState(tab, (state) => state.game.fight, 300, 'a fight');
    await sleep(9000);
    await save('page-fight.png');
  } finally {
    server.process.kill();
    await b.stopChromium(chromium);
  }
}

main().catch((error) => {
  console.error(error);
  process.exitCode = 1;
});
