// Stand-in for the site's password hashing. Put the site's own script as
// login_div.js in the settings folder to sign in to the real site.
function preprocessExt(uin, password, verifycode) {
    throw new Error("The QQ Zone sign-in script is not installed: put the site's login_div.js in the settings folder.");
}
