// The name of every scene, in one place. Screens register under these names
// and change to them, so that a misspelt name cannot slip in as a literal that
// only shows as a console line at run time; the scene-registry test checks
// that every name here is registered.
#pragma once

namespace app::scene {

// The shell and its sections.
inline constexpr const char* kHome = "homeScene";
// kAll at the end is filled by hand, so a new scene constant needs its own entry there as well.
inline constexpr const char* kSettings = "settingsScene";
// These are character pointers, so comparing two with == compares addresses. Compare through
// std::string; gotoScene takes one and converts the constant by itself.
inline constexpr const char* kLostPassword = "lostPasswordScene";
inline constexpr const char* kTraining = "trainingScene";
inline constexpr const char* kInfo = "infoScene";
inline constexpr const char* kOskratv = "oskratvScene";
inline constexpr const char* kNews = "newsScene";
// The constant and its text differ here: the scene is "articleScene", with no "news" in it. The
// text is what counts when a scene is looked up.
inline constexpr const char* kNewsArticle = "articleScene";
inline constexpr const char* kArchive = "archiveScene";
inline constexpr const char* kContact = "contactScene";
inline constexpr const char* kFaqs = "faqsScene";
// Easily mixed up with kAboutOskraPage further down, whose text is "aboutOSKRADepthScene".
inline constexpr const char* kAboutOskra = "aboutOSKRAScene";
// The dot belongs to the scene's name, and the whole text is passed on as it stands.
inline constexpr const char* kWhyJoin = "AboutPages.whyJoinSubMenu";
// Not the same scene as kNewsArticle, although both constants end in Article.
inline constexpr const char* kCourseArticle = "CoursesPages.trainingCoursesInDepthPages";
// Differs from kPreopCheck, which names a page under ToolsPages.
inline constexpr const char* kPreopVideos = "oskraPreOperationalChecksScene";
// The video player page.
inline constexpr const char* kCourseVideo = "CoursesPages.embedYoutubeVideo";
// A menu under CoursesPages; kGuidanceNotes below is a separate scene with the text
// "guidanceScene".
inline constexpr const char* kGuidanceDocsMenu = "CoursesPages.subMenuGuidanceDocs";

// The restricted documents and the course bookings.
inline constexpr const char* kMemberArea = "memberAreaScene";
inline constexpr const char* kGuidanceNotes = "guidanceScene";
inline constexpr const char* kInstructorArea = "instructorAreaScene";
// This name and the two after it have no "Scene" at the end, so a name cannot be recognised as a
// scene by its suffix.
inline constexpr const char* kCourseBookingList = "courseBookingList";
inline constexpr const char* kCourseInstructorsList = "courseInstructorsList";
inline constexpr const char* kCourseEditAdd = "courseEditAdd";

// The member and training-provider directories.
inline constexpr const char* kMemberDirectory = "memberDirectoryScene";
// Starts with a capital M, while kMemberDirectory starts with a small one. The texts must keep
// their exact case to match as strings.
inline constexpr const char* kMemberDirectoryList = "MemberDirectoryListScene";
inline constexpr const char* kTPDirectoryList = "TPDirectoryListScene";
inline constexpr const char* kMemberDetails = "MemberDetailsScene";
inline constexpr const char* kTPDetails = "TPDetailsScene";
// The search scenes start with a small letter and the list scenes with a capital, so one cannot be
// derived from the other by adding a suffix.
inline constexpr const char* kSearchMember = "searchMemberAreaScene";
inline constexpr const char* kSearchTP = "searchTPAreaScene";
inline constexpr const char* kMemberSearchList = "MemberSearchListScene";
// Ends in "ResultScene", whereas the member counterpart ends in "ListScene"; swapping "TP" for
// "Member" in the text does not give a valid name.
inline constexpr const char* kTPSearchResult = "TPSearchResultScene";

// Reached by the link codes of the article and FAQ pages.
inline constexpr const char* kTrainingCourse = "trainingCourseScene";
// From here to kTrainingManager each text is kTrainingSubMenuPrefix, a role and "Page":
// "CoursesPages.subMenuTraining" + "Operator" + "Page" gives this one. Code that uses the prefix
// depends on this form, so change them together.
inline constexpr const char* kTrainingOperator = "CoursesPages.subMenuTrainingOperatorPage";
inline constexpr const char* kTrainingSlinger = "CoursesPages.subMenuTrainingSlingerPage";
inline constexpr const char* kTrainingCrane = "CoursesPages.subMenuTrainingCranePage";
inline constexpr const char* kTrainingAppointed = "CoursesPages.subMenuTrainingAppointedPage";
inline constexpr const char* kTrainingExam = "CoursesPages.subMenuTrainingExamPage";
inline constexpr const char* kTrainingInstructor = "CoursesPages.subMenuTrainingInstructorPage";
inline constexpr const char* kTrainingManager = "CoursesPages.subMenuTrainingManagerPage";
inline constexpr const char* kApplying = "AboutPages.applyingSubMenu";
// Written with a small "oskra", as in kPreopVideos, while the quiz names below use capitals.
inline constexpr const char* kSafeTravel = "oskraSafeTravelScene";
// The safe-use quiz: its start page, the question pages and the result.
inline constexpr const char* kQuizIntro = "OSKRAQuizIntroScene";
// This text is no prefix of the other two quiz names, which have "Intro" or "Result" before
// "Scene".
inline constexpr const char* kQuiz = "OSKRAQuizScene";
inline constexpr const char* kQuizResult = "OSKRAQuizResultScene";
// The about page and the social media page of the about menu.
inline constexpr const char* kAboutOskraPage = "aboutOSKRADepthScene";
// The prefix constant that follows is only a part of a name. It is left out of kAll, because no
// scene has that text by itself.
inline constexpr const char* kSocialMedia = "socialMediaScene";
// Part of the names of the course-role menus.
inline constexpr const char* kTrainingSubMenuPrefix = "CoursesPages.subMenuTraining";

// The tools menu and the pages of every tool.
inline constexpr const char* kTools = "toolsScene";
// The four tools names share the start "tools", but the pages of the single tools begin with
// "ToolsPages." and a folder-like part for the tool.
inline constexpr const char* kToolsSelected = "toolsSelectedScene";
inline constexpr const char* kToolsInfo = "toolsInfoScene";
inline constexpr const char* kToolsInstructions = "toolsInstructionsScene";

// The contract and site-visit pages each come as a pair, one name ending in "Questions" and one in
// "Result"; this first one stands outside the pairs.
inline constexpr const char* kLiftFirstChoice = "ToolsPages.LiftPlan.liftFirstChoice";
inline constexpr const char* kLiftContractQuestions = "ToolsPages.LiftPlan.liftContractLiftQuestions";
inline constexpr const char* kLiftContractResult = "ToolsPages.LiftPlan.liftContractLiftResult";
inline constexpr const char* kLiftSiteVisitQuestions = "ToolsPages.LiftPlan.liftSiteVisitQuestions";
inline constexpr const char* kLiftSiteVisitResult = "ToolsPages.LiftPlan.liftSiteVisitResult";
// The digit in the constant matches the digit at the end of the text, so kPadSize3 is
// "padSizeCalc3". Keep them in step when adding a page.
inline constexpr const char* kPadSize1 = "ToolsPages.PadSize.padSizeCalc1";
inline constexpr const char* kPadSize2 = "ToolsPages.PadSize.padSizeCalc2";
inline constexpr const char* kPadSize3 = "ToolsPages.PadSize.padSizeCalc3";
inline constexpr const char* kPadSize4 = "ToolsPages.PadSize.padSizeCalc4";
inline constexpr const char* kPadSize5 = "ToolsPages.PadSize.padSizeCalc5";
inline constexpr const char* kPadSize6 = "ToolsPages.PadSize.padSizeCalc6";
inline constexpr const char* kReadyReckoner = "ToolsPages.ReadyReckoner.readyReckonerCalc";
// The constants shorten "slingerSelector" to Sling, with the same digits at the end.
inline constexpr const char* kSling1 = "ToolsPages.SlingerSelector.slingerSelector1";
inline constexpr const char* kSling2 = "ToolsPages.SlingerSelector.slingerSelector2";
inline constexpr const char* kSling3 = "ToolsPages.SlingerSelector.slingerSelector3";
inline constexpr const char* kSling4 = "ToolsPages.SlingerSelector.slingerSelector4";
inline constexpr const char* kSailWind1 = "ToolsPages.SailWind.sailWind1";
inline constexpr const char* kSailWind2 = "ToolsPages.SailWind.sailWind2";
inline constexpr const char* kSailWind3 = "ToolsPages.SailWind.sailWind3";
inline constexpr const char* kSailWind4 = "ToolsPages.SailWind.sailWind4";
inline constexpr const char* kTestLoad1 = "ToolsPages.TestLoad.testLoad1";
inline constexpr const char* kTestLoad2 = "ToolsPages.TestLoad.testLoad2";
inline constexpr const char* kSinkRate1 = "ToolsPages.SinkRate.sinkRate1";
inline constexpr const char* kSinkRate2 = "ToolsPages.SinkRate.sinkRate2";
inline constexpr const char* kCalibration1 = "ToolsPages.CalibrationCheck.calibrationCheck1";
inline constexpr const char* kCalibration2 = "ToolsPages.CalibrationCheck.calibrationCheck2";
// The text ends in 1 although the constant has no digit; the same holds for kPreopCheck. The digit
// is part of the name and cannot be dropped.
inline constexpr const char* kStabilityTest = "ToolsPages.StabilityTest.stabilityTest1";
inline constexpr const char* kPreopCheck = "ToolsPages.PreopCheck.preopCheck1";
// This text is also the start of the two that follow, so a test by prefix would match all three.
// Compare whole names.
inline constexpr const char* kSafetyForm = "ToolsPages.SafetySystemsCheck.safetySystemsCheck";
inline constexpr const char* kSafetyComments = "ToolsPages.SafetySystemsCheck.safetySystemsCheckReinstallation";
inline constexpr const char* kSafetyResult = "ToolsPages.SafetySystemsCheck.safetySystemsCheckResult";

// Every scene the app can change to; each one is registered.
inline constexpr const char* kAll[] = {
    kHome, kSettings, kLostPassword, kTraining, kInfo, kOskratv, kNews, kNewsArticle, kContact, kFaqs,
    kAboutOskra, kWhyJoin, kCourseArticle, kPreopVideos, kMemberArea, kGuidanceNotes, kInstructorArea,
    kCourseBookingList, kCourseInstructorsList, kCourseEditAdd, kTools, kToolsSelected, kToolsInfo,
    kToolsInstructions, kLiftFirstChoice, kLiftContractQuestions, kLiftContractResult, kLiftSiteVisitQuestions,
    kLiftSiteVisitResult, kPadSize1, kPadSize2, kPadSize3, kPadSize4, kPadSize5, kPadSize6, kReadyReckoner,
    kSling1, kSling2, kSling3, kSling4, kSailWind1, kSailWind2, kSailWind3, kSailWind4, kTestLoad1, kTestLoad2,
    kSinkRate1, kSinkRate2, kCalibration1, kCalibration2, kStabilityTest, kPreopCheck, kSafetyForm,
    kSafetyComments, kSafetyResult, kMemberDirectory, kMemberDirectoryList, kTPDirectoryList, kMemberDetails,
    kTPDetails, kSearchMember, kSearchTP, kMemberSearchList, kTPSearchResult,
    kCourseVideo, kTrainingCourse, kTrainingOperator, kTrainingSlinger, kTrainingCrane, kTrainingAppointed,
    kTrainingExam, kTrainingInstructor, kTrainingManager, kGuidanceDocsMenu, kApplying, kSafeTravel,
    kQuizIntro, kQuiz, kQuizResult,
    kAboutOskraPage, kSocialMedia,
    kArchive,
};

}  // namespace app::scene
